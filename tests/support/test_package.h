#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Update packages made by hand, for the cases the release tools refuse to make: any entry name, type,
// mode or link target a zip can carry.
namespace kelvane::testing {

struct ZipEntry {
    enum class Type { File, Folder, Link, CharacterDevice, Fifo };
    std::string path;
    std::string contents {}; // a file's bytes, or a link's target
    Type type = Type::File;
    unsigned mode = 0644;
    std::uint64_t zeros = 0; // zero bytes after a file's contents, written in pieces and never sealed
    std::optional<std::uint32_t> declaredSize {}; // what the zip's directory claims a file expands to
};

void writeZip(const std::filesystem::path& zip, const std::vector<ZipEntry>& entries);
// The same entries as a .7z (files, folders and links only).
void writeSevenZip(const std::filesystem::path& archive, const std::vector<ZipEntry>& entries);

// The entries of a launcher bundle named bundle ("Kelvane Launcher.app") with the given Info.plist text,
// sealed over its files as the release tools would seal it, plus the extra entries (sealed too when they
// are files or links inside the bundle's Contents).
std::vector<ZipEntry> bundleEntries(
    const std::string& bundle, const std::string& infoPlist, const std::vector<ZipEntry>& extra = {});

// An Info.plist for the launcher's identifier and the version, or with the raw dictionary entries given.
std::string infoPlist(const std::string& version);
std::string infoPlistWith(const std::string& entries);

struct KeyPair {
    std::string publicKey; // 32 bytes
    std::string secretKey; // 64 bytes
};
KeyPair newKeyPair();
// The standard base64 of the detached signature over the file's bytes.
std::string signatureOf(const std::filesystem::path& file, const KeyPair& key);

} // namespace kelvane::testing
