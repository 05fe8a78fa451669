#include "app/trash.h"

#include "app/platform.h"

#include <QFile>

namespace kelvane {

bool moveToTrash(const QString& path, QString& reason)
{
    if (auto problem = platform::trashProblem()) {
        reason = *problem;
        return false;
    }
    QFile file(path);
    if (!file.moveToTrash()) {
        reason = file.errorString();
        return false;
    }
    return true;
}

} // namespace kelvane
