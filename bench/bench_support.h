#pragma once

#include "app/platform_services.h"

#include <algorithm>
#include <vector>

// What the benchmarks share: a desktop that answers nothing, and the median they report.
namespace bench {

class SilentServices final : public kelvane::PlatformServices {
public:
    kelvane::ConfirmationAnswer confirm(const kelvane::Confirmation&) override { return {}; }
    void inform(const QString&) override { }
    QList<QUrl> chooseItems(const QString&) override { return {}; }
    std::optional<QString> moveToTrash(const QString&) override { return QStringLiteral("no Trash here"); }
    bool open(const QUrl&) override { return false; }
    void about(const kelvane::AboutPanel&) override { }
    void quit() override { }
};

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace bench
