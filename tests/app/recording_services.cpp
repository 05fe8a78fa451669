#include "recording_services.h"

#include "app/trash.h"

namespace kelvane::testing {

bool RecordingServices::moveToTrash(const QString& path, QString& reason)
{
    if (!kelvane::moveToTrash(path, reason))
        return false;
    trashed << path;
    return true;
}

} // namespace kelvane::testing
