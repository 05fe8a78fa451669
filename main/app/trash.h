#pragma once

#include <QString>

namespace kelvane {

// Moves a file or folder to the user's Trash; false with the reason when it cannot go there.
bool moveToTrash(const QString& path, QString& reason);

} // namespace kelvane
