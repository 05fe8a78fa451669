#pragma once

#include <cstdint>
#include <filesystem>

// The steps of checking and installing a downloaded update that each system does its own way.
namespace kelvane::platform {

// Unpacks the zip package into the folder. False when the package is not a readable zip; its entries
// together declare more than maximumBytes, or writing them passes it whatever they declared; two entries
// name the same item; an entry could land outside the folder or is anything but a folder, a regular file
// or a link; or a link, followed on the unpacked tree, does not reach an existing item inside the
// top-level folder that holds it (a link at the top level has none). Entry names are read as UTF-8. What
// was unpacked before a failure stays for the caller to remove.
bool unpackPackage(
    const std::filesystem::path& package, const std::filesystem::path& folder, std::uint64_t maximumBytes);

// Whether the unpacked bundle is exactly what its publisher signed.
bool codeSignatureIsIntact(const std::filesystem::path& bundle);

// Clears the download-quarantine mark from the whole bundle, waiting for the system's tool. Where the
// system has no such mark the tool is absent, which is fine: nothing about the outcome is reported.
void clearQuarantine(const std::filesystem::path& bundle);

} // namespace kelvane::platform
