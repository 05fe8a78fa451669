#pragma once

#include <filesystem>

// The steps of checking a downloaded update that each system does its own way.
namespace kelvane::platform {

// Unpacks the zip package into the folder, beside whatever is already there. False when the package is
// not a readable zip or an entry could land outside the folder or is anything but a folder, a regular
// file or a link that stays inside the folder.
bool unpackPackage(const std::filesystem::path& package, const std::filesystem::path& folder);

// Whether the unpacked bundle is exactly what its publisher signed.
bool codeSignatureIsIntact(const std::filesystem::path& bundle);

} // namespace kelvane::platform
