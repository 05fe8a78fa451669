#include "core/update/update_verification.h"

#include "core/files/files.h"
#include "core/files/property_list.h"
#include "core/system/platform.h"
#include "core/text/text.h"
#include "core/text/unicode_text.h"
#include "core/update/bundle_info.h"
#include "core/update/platform_update.h"

#include <cerrno>
#include <fcntl.h>
#include <sodium.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane {

namespace {

// An information dictionary is a few kilobytes; this only keeps a hostile one from filling memory.
constexpr std::size_t maximumInfoPlistBytes = 1 << 20;

// The launcher's bundle unpacks to well under a hundred megabytes; this keeps a package that expands
// without end from filling the disk of the temporary folder, which may be memory.
constexpr std::uint64_t maximumUnpackedBytes = std::uint64_t(1) << 30;

bool isPublicKey(std::string_view key)
{
    return sodium_init() >= 0 && key.size() == crypto_sign_PUBLICKEYBYTES
        && crypto_core_ed25519_is_valid_point(reinterpret_cast<const unsigned char*>(key.data())) == 1;
}

// Moves the file the way a file manager does: a rename, or across file systems a copy and a removal.
bool movePackage(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    std::error_code error;
    if (!std::filesystem::copy_file(from, to, error)) {
        std::filesystem::remove(to, error);
        return false;
    }
    std::filesystem::remove(from, error);
    return true;
}

// Checks the signature over the package mapped into memory rather than copied: packages are large.
bool isSignedBy(const std::filesystem::path& package, std::string_view signature, std::string_view key)
{
    if (signature.size() != crypto_sign_BYTES)
        return false;
    int file = ::open(package.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0)
        return false;
    struct stat status { };
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(file);
        return false;
    }
    auto size = static_cast<std::size_t>(status.st_size);
    void* bytes = nullptr;
    if (size > 0) {
        bytes = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file, 0);
        if (bytes == MAP_FAILED) {
            ::close(file);
            return false;
        }
        ::madvise(bytes, size, MADV_SEQUENTIAL);
    }
    ::close(file);
    bool valid = crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                     static_cast<const unsigned char*>(bytes), size, reinterpret_cast<const unsigned char*>(key.data()))
        == 0;
    if (bytes)
        ::munmap(bytes, size);
    return valid;
}

std::optional<std::filesystem::path> firstBundle(const std::filesystem::path& folder)
{
    for (const auto& entry : directoryEntries(folder)) {
        if (std::filesystem::path(entry.name).extension() == ".app")
            return folder / entry.name;
    }
    return std::nullopt;
}

} // namespace

VerifiedApp verifiedApp(const std::filesystem::path& package, std::string_view signatureText, std::string_view key,
    std::string_view expectedVersion)
{
    const Sentence notALauncher { KELVANE_TEXT(
        "kelvane::Launcher", "The downloaded file is not an Kelvane Launcher.") };
    std::error_code error;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    std::filesystem::path work;
    if (!error)
        work = temporary / ("kelvane-launcher-" + randomUuid());
    bool created = false;
    // Only a folder this call created is ever removed.
    auto no = [&](Sentence sentence) -> VerifiedApp {
        std::error_code ignored;
        if (created)
            std::filesystem::remove_all(work, ignored);
        return failure(std::move(sentence));
    };

    if (!isPublicKey(key))
        return no({ KELVANE_TEXT("kelvane::Launcher", "This Launcher's update key is invalid.") });

    if (!work.empty()) {
        std::filesystem::create_directories(temporary, error);
        // Private to this user: nobody else may swap the package or the bundle between the checks.
        created = !error && ::mkdir(work.c_str(), 0700) == 0;
    }
    auto zip = work / "u.zip";
    if (!created || !movePackage(package, zip))
        return no({ KELVANE_TEXT("kelvane::Launcher", "Could not update: no temporary folder.") });

    auto signature = decodeBase64(trimmedWhere(signatureText, isUnicodeWhitespace));
    if (!signature || !isSignedBy(zip, *signature, key))
        return no(
            { KELVANE_TEXT("kelvane::Launcher", "The download is not signed by Kelvane, so it was not installed.") });

    // Unpacked into a folder of its own, where no entry can name the package; the bundle then joins it.
    auto unpacked = work / "unpacked";
    if (::mkdir(unpacked.c_str(), 0700) != 0 || !platform::unpackPackage(zip, unpacked, maximumUnpackedBytes))
        return no(notALauncher);
    auto found = firstBundle(unpacked);
    if (!found)
        return no(notALauncher);
    auto bundle = work / found->filename();
    if (::rename(found->c_str(), bundle.c_str()) != 0)
        return no(notALauncher);
    std::error_code ignored;
    std::filesystem::remove_all(unpacked, ignored); // whatever else the package held

    auto bytes = readFile(bundle / "Contents" / "Info.plist", maximumInfoPlistBytes + 1);
    auto info = bytes && bytes->size() <= maximumInfoPlistBytes ? PropertyList::parse(*bytes) : std::nullopt;
    if (!info || !info->isDictionary() || info->dictionaryString("CFBundleIdentifier") != bundleID)
        return no(notALauncher);
    if (info->dictionaryString("KelvaneVersion") != expectedVersion)
        return no({ KELVANE_TEXT("kelvane::Launcher", "The downloaded Launcher is not version %1."),
            { std::string(expectedVersion) } });

    if (!platform::codeSignatureIsIntact(bundle))
        return no({ KELVANE_TEXT("kelvane::Launcher", "The downloaded Launcher's code signature is broken.") });

    platform::clearQuarantine(bundle);
    return bundle;
}

namespace {

std::error_code swapIn(const std::filesystem::path& bundle, const std::filesystem::path& verified)
{
    std::error_code error = platform::exchangePaths(bundle, verified);
    if (error != std::errc::cross_device_link)
        return error;
    std::string stagingName = ".";
    stagingName += bundle.filename().string();
    stagingName += ".update-";
    stagingName += randomUuid();
    std::filesystem::path staging = bundle.parent_path() / stagingName;
    std::error_code ignored;
    std::filesystem::copy(verified, staging,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks, error);
    if (!error)
        error = platform::exchangePaths(bundle, staging);
    std::filesystem::remove_all(staging, ignored);
    return error;
}

} // namespace

std::optional<Failure> replaceBundle(const std::filesystem::path& bundle, const std::filesystem::path& verified)
{
    if (std::error_code error = swapIn(bundle, verified))
        return failure({ KELVANE_TEXT("kelvane::Launcher", "Could not update: %1"), { error.message() } }, bundle,
            error.message());
    return std::nullopt;
}

} // namespace kelvane
