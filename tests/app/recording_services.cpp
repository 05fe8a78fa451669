/*
 * Passes the path on to the application's own function and records it only when no failure comes
 * back.
 */
#include "recording_services.h"

#include "app/trash.h"

namespace kelvane::testing {

std::optional<QString> RecordingServices::moveToTrash(const QString& path)
{
    std::optional<QString> failure = kelvane::moveToTrash(path);
    if (!failure)
        trashed << path;
    return failure;
}

} // namespace kelvane::testing
