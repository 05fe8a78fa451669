#pragma once

#include "app/launcher.h"

#include <QtQml/qqml.h>

// The app layer's types as the views name them. They are declared here, in the window's QML module,
// because the app layer does not depend on QML.

struct LauncherForeign {
    Q_GADGET
    QML_FOREIGN(kelvane::Launcher)
    QML_NAMED_ELEMENT(Launcher)
    QML_UNCREATABLE("The window's launcher is made by the application.")
};
