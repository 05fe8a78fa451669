#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Every folder and file the launcher works with, derived from the home folder (and on Linux the XDG
// base folders) and the bundle.
// All but runtimeURL are computed once, on first use, and kept for the life of the process.
namespace kelvane {

// $HOME as given, else the password database's home folder.
std::string homeFrom(const char* environmentHome);

const std::string& home();
const std::filesystem::path& dataURL();
const std::filesystem::path& gameURL();
const std::filesystem::path& savesURL();
const std::filesystem::path& settingsURL();
const std::filesystem::path& logsURL();
const std::filesystem::path& launchLogURL();
const std::filesystem::path& modsURL();
const std::filesystem::path& modsIniURL();

inline constexpr const char* runtimeName = "Kelvane-x64";

// The bundle's resource folder + runtimeName, computed afresh on every use so a moved launcher still
// finds its runtime.
std::filesystem::path runtimeURL();

// The bundle the executable runs from ("<Name>.app"), or nothing when it runs outside one.
std::optional<std::filesystem::path> bundleURL();

} // namespace kelvane
