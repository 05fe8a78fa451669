#include "recording_services.h"

#include <QFile>

namespace kelvane::testing {

bool RecordingServices::moveToTrash(const QString& path, QString& reason)
{
    QFile file(path);
    if (!file.moveToTrash()) {
        reason = file.errorString();
        return false;
    }
    trashed << path;
    return true;
}

} // namespace kelvane::testing
