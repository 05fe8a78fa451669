#pragma once

#include "app/launcher.h"
#include "app/mod_set_values.h"
#include "app/view_values.h"
#include "app/window_dialogs.h"

#include <QtQml/qqml.h>

// The app layer's types as the views name them. They are declared here, in the window's QML module,
// because the app layer does not depend on QML.

// The fields Launcher stores, which QML reads through it.
struct LauncherFieldsForeign {
    Q_GADGET
    QML_FOREIGN(kelvane::LauncherFields)
    QML_ANONYMOUS
};

struct LauncherForeign {
    Q_GADGET
    QML_FOREIGN(kelvane::Launcher)
    QML_NAMED_ELEMENT(Launcher)
    QML_UNCREATABLE("The window's launcher is made by the application.")
};

struct ModListModelForeign {
    Q_GADGET
    QML_FOREIGN(kelvane::ModListModel)
    QML_NAMED_ELEMENT(ModListModel)
    QML_UNCREATABLE("The mod list is the launcher's.")
};

namespace ToneForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(kelvane::tones)
QML_NAMED_ELEMENT(Tone)
} // namespace ToneForeign

struct EditionChipLabelForeign {
    Q_GADGET
    QML_FOREIGN(kelvane::EditionChipLabel)
    QML_VALUE_TYPE(editionChipLabel)
};

struct PhaseRowForeign {
    Q_GADGET
    QML_FOREIGN(kelvane::PhaseRow)
    QML_VALUE_TYPE(phaseRow)
};

struct NoticeRowForeign {
    Q_GADGET
    QML_FOREIGN(kelvane::NoticeRow)
    QML_VALUE_TYPE(noticeRow)
};

struct UpdateDownloadForeign {
    Q_GADGET
    QML_FOREIGN(kelvane::UpdateDownload)
    QML_VALUE_TYPE(updateDownload)
};

struct MenuItemForeign {
    Q_GADGET
    QML_FOREIGN(kelvane::MenuChoice)
    QML_VALUE_TYPE(menuChoice)
};

struct WindowDialogsForeign {
    Q_GADGET
    QML_FOREIGN(kelvane::WindowDialogs)
    QML_NAMED_ELEMENT(WindowDialogs)
    QML_UNCREATABLE("The window's panels are the desktop services'.")
};

struct DialogPanelForeign {
    Q_GADGET
    QML_FOREIGN(kelvane::DialogPanel)
    QML_VALUE_TYPE(dialogPanel)
};

struct SlotModsChoiceForeign {
    Q_GADGET
    QML_FOREIGN(kelvane::SlotModsChoice)
    QML_VALUE_TYPE(slotModsChoice)
};

struct ModSetEntryForeign {
    Q_GADGET
    QML_FOREIGN(kelvane::ModSetEntry)
    QML_VALUE_TYPE(modSetEntry)
};
