#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The launcher's own bundle values.
namespace kelvane {

// A downloaded update must carry exactly this as its CFBundleIdentifier.
inline constexpr const char* bundleID = "org.kelvane.launcher";

struct BundleInfo {
    std::string version = "0";
    std::optional<std::string> updateKey; // raw key bytes, length unchecked
};

// The values of an Info.plist file; the defaults when it is missing, malformed or not UTF-8.
BundleInfo readBundleInfo(const std::filesystem::path& infoPlist);

// The KelvaneVersion of an Info.plist file, or nothing when the file has no such value that is a string.
// Read afresh on every call, so a bundle replaced by an update is seen.
std::optional<std::string> bundleVersion(const std::filesystem::path& infoPlist);

// What the window's header shows: "Kelvane", then a space and the bundleVersion when there is one.
std::string headerTitle(const std::filesystem::path& infoPlist);

// The running bundle's values, read once. Outside a bundle: the defaults.
const std::string& version();
const std::optional<std::string>& updateKey();

} // namespace kelvane
