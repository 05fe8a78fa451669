#pragma once

#include "app/platform_services.h"

namespace kelvane {

// The desktop as Qt offers it: message boxes, the file dialog, the Trash and the desktop's opener.
class QtPlatformServices final : public PlatformServices {
public:
    ConfirmationAnswer confirm(const Confirmation& question) override;
    void inform(const QString& message) override;
    QList<QUrl> chooseItems(const QString& message) override;
    std::optional<QString> moveToTrash(const QString& path) override;
    bool open(const QUrl& location) override;
    void about(const AboutPanel& panel) override;
    void quit() override;
};

} // namespace kelvane
