#pragma once

#include <QString>
#include <optional>

namespace kelvane {

// Moves a file or folder to the user's Trash; the reason when it cannot go there, nothing when it went.
std::optional<QString> moveToTrash(const QString& path);

} // namespace kelvane
