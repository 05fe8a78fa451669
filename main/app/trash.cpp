/*
 * Asks the platform for an obstacle first, then lets Qt move the item, returning whichever reason
 * stops it.
 */
#include "app/trash.h"

#include "app/platform.h"

#include <QFile>

namespace kelvane {

std::optional<QString> moveToTrash(const QString& path)
{
    if (auto problem = platform::trashProblem())
        return problem;
    QFile file(path);
    if (!file.moveToTrash())
        return file.errorString();
    return std::nullopt;
}

} // namespace kelvane
