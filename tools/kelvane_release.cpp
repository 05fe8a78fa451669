// kelvane-release: what a release needs that the launcher checks. The secret key lives in a file of its
// owner's choosing, never in the repository: keygen writes it, sign reads it.

#include "core/files/files.h"
#include "core/text/text.h"
#include "core/update/bundle_seal.h"

#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sodium.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* usage = "usage: kelvane-release keygen <secret-key-file>\n"
                              "       kelvane-release public <secret-key-file>\n"
                              "       kelvane-release seal <bundle>\n"
                              "       kelvane-release package <bundle> <out.zip>\n"
                              "       kelvane-release sign <zip> <secret-key-file>\n";

// Returns the exit status as well as printing, so that a command can end with "return fail(...)".
int fail(const std::string& message)
{
    std::fprintf(stderr, "kelvane-release: %s\n", message.c_str());
    return 1;
}

// Reads errno when called, so the text describes whichever system call set it last.
std::string systemError(const std::string& path) { return path + ": " + std::strerror(errno); }

// Prints the public key only after the secret key is safely on disk, so a printed key always has a
// stored secret behind it.
int keygen(const std::string& secretKeyFile)
{
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    std::string text = kelvane::encodeBase64({ reinterpret_cast<char*>(secretKey), sizeof secretKey }) + "\n";
    // sodium_memzero is used because a plain memset of a buffer that is not read again may be
    // optimised away.
    sodium_memzero(secretKey, sizeof secretKey);

    // Never over an existing key: losing it would orphan every launcher that trusts it.
    int file = ::open(secretKeyFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0)
        return fail(systemError(secretKeyFile));
    // The steps stop at the first failure, and a short write counts as one because the count must
    // equal the whole text. The fchmod sets the mode exactly, whatever the umask took away at
    // creation.
    bool written = ::fchmod(file, 0600) == 0 && ::write(file, text.data(), text.size()) == ssize_t(text.size())
        && ::fsync(file) == 0;
    sodium_memzero(text.data(), text.size());
    // The close comes first in the condition so that it runs even when writing failed. Removing
    // the partial file also lets a retry pass the O_EXCL check.
    if (::close(file) != 0 || !written) {
        ::unlink(secretKeyFile.c_str());
        return fail(systemError(secretKeyFile));
    }
    std::printf("%s\n", kelvane::encodeBase64({ reinterpret_cast<char*>(publicKey), sizeof publicKey }).c_str());
    return 0;
}

// Returns the decoded key, or nothing with the reason in problem. The caller owns the returned
// bytes and wipes them after use.
std::optional<std::string> readSecretKey(const std::string& path, std::string& problem)
{
    auto text = kelvane::readFile(path, 4096);
    if (!text) {
        problem = systemError(path);
        return std::nullopt;
    }
    std::string_view trimmed = *text;
    // Drops the newline keygen ends the file with, and any other trailing space. The cast matters
    // because isspace is undefined for negative char values.
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
        trimmed.remove_suffix(1);
    auto key = kelvane::decodeBase64(trimmed);
    // trimmed points into this text, so the wipe has to come after decoding and trimmed must not
    // be used below.
    sodium_memzero(text->data(), text->size());
    // A secret key holds its public half; a file where the two disagree has been damaged.
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES], again[crypto_sign_SECRETKEYBYTES];
    // The length is checked first because the calls below read fixed sizes from the key: a 32-byte
    // seed, then all 64 bytes for the comparison.
    if (key && key->size() == crypto_sign_SECRETKEYBYTES) {
        // libsodium's secret key is the seed followed by the public key. Rebuilding the pair from
        // the seed and comparing all of it shows damage in either half.
        crypto_sign_seed_keypair(publicKey, again, reinterpret_cast<const unsigned char*>(key->data()));
        bool whole = sodium_memcmp(again, key->data(), sizeof again) == 0;
        sodium_memzero(again, sizeof again);
        if (whole)
            return key;
    }
    if (key)
        sodium_memzero(key->data(), key->size());
    problem = path + ": not a secret key written by keygen";
    return std::nullopt;
}

// Signs the exact bytes of the zip, so it has to run after package, and again whenever the zip
// changes. The signature goes beside it: Launcher.zip gives Launcher.zip.sig.
int sign(const std::string& zip, const std::string& secretKeyFile)
{
    std::string problem;
    auto key = readSecretKey(secretKeyFile, problem);
    if (!key)
        return fail(problem);
    auto bytes = kelvane::readFile(zip);
    if (!bytes)
        return fail(systemError(zip));
    unsigned char signature[crypto_sign_BYTES];
    // The null stands for the signature length, which is not needed because a detached signature
    // has a fixed size.
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size(),
        reinterpret_cast<const unsigned char*>(key->data()));
    sodium_memzero(key->data(), key->size());
    std::string text = kelvane::encodeBase64({ reinterpret_cast<char*>(signature), sizeof signature }) + "\n";
    if (auto error = kelvane::replaceFileAtomically(zip + ".sig", text))
        return fail(zip + ".sig: " + error->reason);
    return 0;
}

// The public half, for the launcher's Info.plist, from the secret key file alone.
int publicKey(const std::string& secretKeyFile)
{
    std::string problem;
    auto key = readSecretKey(secretKeyFile, problem);
    if (!key)
        return fail(problem);
    unsigned char publicHalf[crypto_sign_PUBLICKEYBYTES];
    // Only copies the public half stored in the secret key, which readSecretKey has already
    // matched against the seed, so the output equals what keygen printed.
    crypto_sign_ed25519_sk_to_pk(publicHalf, reinterpret_cast<const unsigned char*>(key->data()));
    sodium_memzero(key->data(), key->size());
    std::printf("%s\n", kelvane::encodeBase64({ reinterpret_cast<char*>(publicHalf), sizeof publicHalf }).c_str());
    return 0;
}

// package does not call this, so sealing is a step of its own.
int seal(const std::string& bundle)
{
    if (auto problem = kelvane::writeSeal(bundle))
        return fail(bundle + ": " + problem->text);
    return 0;
}

// Lets unique_ptr release the writer through libarchive, which also closes an archive that is
// still open.
struct ArchiveFree {
    void operator()(archive* writer) const { archive_write_free(writer); }
};

// Adds the item at path under the name inside the zip, and everything below it when it is a folder, in
// name order so that the same bundle always gives the same entries.
bool addToZip(archive* zip, const std::filesystem::path& path, const std::string& name, std::string& problem)
{
    struct stat status { };
    // lstat describes a link itself, so links are stored as links and never followed out of the
    // bundle.
    if (::lstat(path.c_str(), &status) != 0) {
        problem = systemError(path);
        return false;
    }
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
    archive_entry_copy_pathname(entry.get(), name.c_str());
    // The mask strips the file type and keeps the permission bits: 0100755 becomes 0755.
    archive_entry_set_perm(entry.get(), status.st_mode & 07777);
    archive_entry_set_mtime(entry.get(), status.st_mtime, 0);
    std::string target;
    if (S_ISDIR(status.st_mode)) {
        archive_entry_set_filetype(entry.get(), AE_IFDIR);
    } else if (S_ISREG(status.st_mode)) {
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_size(entry.get(), status.st_size);
    } else if (S_ISLNK(status.st_mode)) {
        std::error_code error;
        // The target is stored as written, not resolved, so a relative link still works wherever
        // the bundle is unpacked.
        target = std::filesystem::read_symlink(path, error).native();
        if (error) {
            problem = path.string() + ": " + error.message();
            return false;
        }
        archive_entry_set_filetype(entry.get(), AE_IFLNK);
        archive_entry_copy_symlink(entry.get(), target.c_str());
    } else {
        // Sockets, pipes and devices stop the packaging instead of being left out silently.
        problem = path.string() + ": neither a folder, a regular file nor a link";
        return false;
    }
    if (archive_write_header(zip, entry.get()) != ARCHIVE_OK) {
        problem = path.string() + ": " + archive_error_string(zip);
        return false;
    }
    if (S_ISREG(status.st_mode)) {
        // O_NOFOLLOW makes this fail if the file was replaced by a link after the lstat above.
        int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (file < 0) {
            problem = systemError(path);
            return false;
        }
        std::vector<char> buffer(1 << 20);
        ssize_t got;
        // read gives 0 at the end and a negative value on error; both end the loop, so they are
        // told apart after it.
        while ((got = ::read(file, buffer.data(), buffer.size())) > 0) {
            if (archive_write_data(zip, buffer.data(), static_cast<size_t>(got)) != got) {
                ::close(file);
                problem = path.string() + ": " + archive_error_string(zip);
                return false;
            }
        }
        ::close(file);
        if (got < 0) {
            problem = systemError(path);
            return false;
        }
    }
    // The folder's own header is already written, so each folder precedes its contents in the zip.
    if (S_ISDIR(status.st_mode)) {
        auto entries = kelvane::directoryEntries(path);
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        for (const auto& item : entries) {
            if (!addToZip(zip, path / item.name, name + "/" + item.name, problem))
                return false;
        }
    }
    return true;
}

int package(const std::string& bundle, const std::string& out)
{
    // A trailing slash leaves an empty file name: "dist/A.app/" is cut to "dist/A.app", so that
    // the zip's top entry is named "A.app".
    auto folder = std::filesystem::path(bundle).lexically_normal();
    if (!folder.has_filename())
        folder = folder.parent_path();
    std::error_code error;
    // symlink_status refuses a link to a folder, which addToZip would store as a lone link without
    // contents.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, error)))
        return fail(bundle + ": not a folder");

    // Written beside the destination and renamed over it only when whole.
    auto destination = std::filesystem::absolute(out, error);
    // The same folder keeps the rename within one file system. mkstemp fills in the six X
    // characters in place and creates the file for its owner only, hence the wider mode set
    // afterwards.
    std::string temporary = (destination.parent_path() / ("." + destination.filename().string() + ".XXXXXX")).string();
    int file = ::mkstemp(temporary.data());
    if (file < 0)
        return fail(systemError(temporary));
    ::fchmod(file, 0644);
    std::unique_ptr<archive, ArchiveFree> zip(archive_write_new());
    archive_write_set_format_zip(zip.get());
    std::string problem;
    // Each step runs only if the one before succeeded. Closing writes the zip's central directory,
    // without which the file is not a complete zip, so its result counts too.
    bool written = archive_write_open_fd(zip.get(), file) == ARCHIVE_OK
        && addToZip(zip.get(), folder, folder.filename().string(), problem)
        && archive_write_close(zip.get()) == ARCHIVE_OK;
    if (written && problem.empty() && ::fsync(file) != 0)
        problem = systemError(temporary);
    // addToZip gives its own reason, so this covers a failed open or close, where libarchive may
    // have no message.
    if (!written && problem.empty())
        problem = out + ": " + (archive_error_string(zip.get()) ? archive_error_string(zip.get()) : "cannot write");
    // Freed after its error text has been read, since the archive owns that string, and before the
    // descriptor closes, since libarchive may still write to it.
    zip.reset();
    ::close(file);
    if (problem.empty() && ::rename(temporary.c_str(), destination.c_str()) != 0)
        problem = systemError(out);
    if (!problem.empty()) {
        ::unlink(temporary.c_str());
        return fail(problem);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before any other libsodium call. It returns 1 when already initialised, so only a
    // negative value is a failure.
    if (sodium_init() < 0)
        return fail("libsodium cannot start");
    // Skips the program name; the min keeps the range valid even when argc is 0.
    std::vector<std::string> words(argv + std::min(argc, 1), argv + argc);
    if (words.size() == 2 && words[0] == "keygen")
        return keygen(words[1]);
    if (words.size() == 2 && words[0] == "public")
        return publicKey(words[1]);
    if (words.size() == 2 && words[0] == "seal")
        return seal(words[1]);
    if (words.size() == 3 && words[0] == "package")
        return package(words[1], words[2]);
    if (words.size() == 3 && words[0] == "sign")
        return sign(words[1], words[2]);
    std::fputs(usage, stderr);
    // Status 2 marks a wrong command line, including a known command with the wrong number of
    // words; a command that ran and failed gives 1.
    return 2;
}
