#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <system_error>

// Everything that differs between Linux and macOS for the app layer lives behind these calls.
namespace kelvane::platform {

// The tool that clears the download-quarantine mark from a whole bundle, and its arguments. Where the
// system has no such mark the tool is absent and starting it fails, which is allowed.
extern const char* const quarantineTool;
QStringList quarantineArguments(const std::filesystem::path& bundle);

// The detached command that waits a second, so the quitting launcher is gone, and starts the bundle.
struct Command {
    QString program;
    QStringList arguments;
};
Command relaunchCommand(const std::filesystem::path& bundle);

// Swaps what two paths name in one step, so the bundle is never missing or half replaced.
std::error_code exchangePaths(const std::filesystem::path& first, const std::filesystem::path& second);

} // namespace kelvane::platform
