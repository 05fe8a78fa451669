/*
 * Makes archives, launcher bundles, plists, keys and signatures for tests, with libarchive and
 * libsodium doing the standard work. A zip is written in the ordinary way first, and its finished
 * bytes are then patched to hold modes and sizes the writer would not give it. The usual path is
 * bundleEntries, which adds a seal to the entries, then writeZip, then signatureOf. The signature
 * covers the file as it lies on disk, so signing must come after the last change to it.
 */
#include "test_package.h"

#include "core/files/files.h"
#include "core/text/text.h"
#include "core/update/bundle_seal.h"

#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <locale.h>
#include <sodium.h>
#include <stdexcept>
#include <sys/stat.h>

namespace kelvane::testing {

namespace {

// Entries go out in the order given and are not checked for duplicates, so a test can put the same
// name in twice.
void writeArchive(const std::filesystem::path& zip, const std::vector<ZipEntry>& entries, bool sevenZip)
{
    // Names are written as UTF-8 and marked so, as the tools that make mods' archives do, whatever the
    // locale the tests run in.
    locale_t utf8 = ::newlocale(LC_ALL_MASK, "C.UTF-8", locale_t(0));
    if (!utf8)
        throw std::runtime_error("no C.UTF-8 locale");
    // uselocale affects this thread alone. The previous locale has to be back in place before utf8
    // is freed.
    locale_t previous = ::uselocale(utf8);
    archive* writer = archive_write_new();
    if (sevenZip)
        archive_write_set_format_7zip(writer);
    else
        archive_write_set_format_zip(writer);
    // The fastest deflate: some packages hold a gigabyte of zeros.
    if (!sevenZip)
        archive_write_set_format_option(writer, "zip", "compression-level", "1");
    if (archive_write_open_filename(writer, zip.c_str()) != ARCHIVE_OK) {
        ::uselocale(previous);
        throw std::runtime_error("cannot write " + zip.string());
    }
    for (const auto& item : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_copy_pathname(entry, item.path.c_str());
        archive_entry_set_perm(entry, item.mode);
        switch (item.type) {
        case ZipEntry::Type::File:
            archive_entry_set_filetype(entry, AE_IFREG);
            // The size is announced before the data, so it counts both parts: 10 bytes of contents
            // and 1000 zeros make 1010.
            archive_entry_set_size(entry, static_cast<la_int64_t>(item.contents.size() + item.zeros));
            break;
        case ZipEntry::Type::Folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            break;
        case ZipEntry::Type::Link:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_copy_symlink(entry, item.contents.c_str());
            break;
        case ZipEntry::Type::CharacterDevice:
        case ZipEntry::Type::Fifo:
            // The zip writer refuses these; the entry's mode is rewritten below.
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, 0);
            break;
        }
        archive_write_header(writer, entry);
        if (item.type == ZipEntry::Type::File) {
            archive_write_data(writer, item.contents.data(), item.contents.size());
            // One block of a mebibyte serves for all the pieces, so the zeros are never in memory
            // together: 2500000 of them go out as 1048576, 1048576 and 402848.
            const std::string zeros(1 << 20, '\0');
            for (std::uint64_t left = item.zeros; left > 0;) {
                auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, zeros.size()));
                archive_write_data(writer, zeros.data(), piece);
                left -= piece;
            }
        }
        archive_entry_free(entry);
    }
    // Closing writes the zip's central directory, so writeZip can read a whole file only after
    // this.
    archive_write_close(writer);
    archive_write_free(writer);
    ::uselocale(previous);
    ::freelocale(utf8);
}

} // namespace

void writeSevenZip(const std::filesystem::path& archive, const std::vector<ZipEntry>& entries)
{
    writeArchive(archive, entries, true);
}

void writeZip(const std::filesystem::path& zip, const std::vector<ZipEntry>& entries)
{
    writeArchive(zip, entries, false);

    // A zip keeps an entry's Unix mode in the high half of the external attributes of its central
    // directory record, which is where a reader learns that an entry is a device or a fifo. The size an
    // entry expands to is written three times: in its local header, its data descriptor and that record.
    std::string bytes = readFile(zip).value();
    // Overwrites four bytes in place, lowest first as zip stores numbers: 0x0102 becomes 02 01 00
    // 00. The length of the archive stays the same, so offsets already found remain right.
    auto put = [&](size_t at, uint32_t value) {
        for (int index = 0; index < 4; ++index)
            bytes[at + index] = char(value >> (8 * index));
    };
    // Walks the raw bytes for a record signature and calls change with the start of each record
    // whose name is exactly path. nameAt and lengthAt are offsets within the record, the length
    // being two bytes, low byte first. Entries that share a name are all changed.
    auto records = [&](const char* signature, size_t nameAt, size_t lengthAt, const std::string& path, auto change) {
        for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4)) {
            size_t length = size_t(uint8_t(bytes[at + lengthAt])) | size_t(uint8_t(bytes[at + lengthAt + 1])) << 8;
            if (length == path.size() && bytes.compare(at + nameAt, length, path) == 0)
                change(at);
        }
    };
    for (const auto& item : entries) {
        unsigned type = item.type == ZipEntry::Type::CharacterDevice ? S_IFCHR
            : item.type == ZipEntry::Type::Fifo                      ? S_IFIFO
                                                                     : 0;
        // A fifo of mode 0644 is octal 010644, or 0x11A4, and is stored as 0x11A40000. Type 0
        // means the mode libarchive wrote is kept.
        if (type)
            records(
                "PK\x01\x02", 46, 28, item.path, [&](size_t at) { put(at + 38, uint32_t(type | item.mode) << 16); });
        if (!item.declaredSize)
            continue;
        // Only the claimed sizes change; the compressed data stays as written, so the entry still
        // expands to its real length.
        records("PK\x01\x02", 46, 28, item.path, [&](size_t at) { put(at + 24, *item.declaredSize); });
        records("PK\x03\x04", 30, 26, item.path, [&](size_t at) {
            put(at + 22, *item.declaredSize);
            if (size_t descriptor = bytes.find("PK\x07\x08", at); descriptor != std::string::npos)
                put(descriptor + 12, *item.declaredSize);
        });
    }
    replaceFileAtomically(zip, bytes);
}

// The extra entries join before the sealing, and the seal itself is added after it, so it does not
// list itself. Folders, devices and fifos under Contents get no line in it. When a path comes
// twice, the later entry's digest or target stands.
std::vector<ZipEntry> bundleEntries(
    const std::string& bundle, const std::string& infoPlist, const std::vector<ZipEntry>& extra)
{
    std::vector<ZipEntry> entries {
        { bundle + "/Contents/Info.plist", infoPlist },
        { bundle + "/Contents/Linux/Launcher", "#!/bin/sh\nexit 0\n", ZipEntry::Type::File, 0755 },
        { bundle + "/Contents/Resources/Kelvane-x64/KV1Setup", "setup tool", ZipEntry::Type::File, 0755 },
    };
    entries.insert(entries.end(), extra.begin(), extra.end());
    Seal seal;
    std::string contents = bundle + "/Contents/";
    for (const auto& entry : entries) {
        if (!entry.path.starts_with(contents))
            continue;
        // Sealed paths start below Contents: "X.app/Contents/Info.plist" is listed as
        // "Info.plist".
        std::string relative = entry.path.substr(contents.size());
        if (entry.type == ZipEntry::Type::File) {
            // The digest is kept as 32 raw bytes, not as hex text.
            std::string digest(crypto_hash_sha256_BYTES, '\0');
            crypto_hash_sha256(reinterpret_cast<unsigned char*>(digest.data()),
                reinterpret_cast<const unsigned char*>(entry.contents.data()), entry.contents.size());
            seal[relative] = { SealEntry::Kind::File, digest };
        } else if (entry.type == ZipEntry::Type::Link) {
            seal[relative] = { SealEntry::Kind::Link, entry.contents };
        }
    }
    entries.push_back({ contents + sealPath, sealText(seal) });
    return entries;
}

// The text goes in as it is, neither escaped nor checked, so a caller brings whole key and value
// elements.
std::string infoPlistWith(const std::string& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + entries
        + "</dict>\n</plist>\n";
}

std::string infoPlist(const std::string& version)
{
    return infoPlistWith("<key>CFBundleIdentifier</key><string>org.kelvane.launcher</string>\n"
                         "<key>KelvaneVersion</key><string>"
        + version + "</string>\n");
}

// libsodium fills the strings' own buffers, so both must have their full length first. The pair is
// random, so signatures differ from one run to the next.
KeyPair newKeyPair()
{
    KeyPair pair { std::string(crypto_sign_PUBLICKEYBYTES, '\0'), std::string(crypto_sign_SECRETKEYBYTES, '\0') };
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pair.publicKey.data()),
        reinterpret_cast<unsigned char*>(pair.secretKey.data()));
    return pair;
}

// A file that cannot be read counts as empty and yields a signature over no bytes, not an error.
std::string signatureOf(const std::filesystem::path& file, const KeyPair& key)
{
    std::string bytes = readFile(file).value_or("");
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
        reinterpret_cast<const unsigned char*>(key.secretKey.data()));
    return encodeBase64({ reinterpret_cast<char*>(signature), sizeof signature });
}

} // namespace kelvane::testing
