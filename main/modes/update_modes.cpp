#include "modes/update_modes.h"

#include "core/files/files.h"
#include "core/text/text.h"
#include "core/update/update_verification.h"
#include "modes/output.h"

#include <cstdlib>
#include <unistd.h>

namespace kelvane::modes {

namespace {

// A signature file is under a hundred bytes; a file far larger is not one, and is not read into memory.
constexpr std::size_t maximumSignatureBytes = 16 << 20;

// verifiedApp moves the package it checks, so it gets a copy and the user's file stays where it is. The
// copy goes to the temporary folder so that the move into the work folder is a rename. Nothing when
// there is nothing to copy: the path handed on then names no file, and verifiedApp says so itself.
std::filesystem::path copyOfPackage(const std::filesystem::path& package)
{
    std::error_code error;
    auto folder = std::filesystem::temp_directory_path(error);
    if (error)
        return {};
    std::string pattern = (folder / "kelvane-package-XXXXXX").string();
    int file = ::mkstemp(pattern.data());
    if (file < 0)
        return {};
    ::close(file);
    std::filesystem::path copy = pattern;
    if (!std::filesystem::copy_file(package, copy, std::filesystem::copy_options::overwrite_existing, error))
        std::filesystem::remove(copy, error);
    return copy;
}

} // namespace

bool verifyUpdateAccepts(Words words) { return words.size() == 4; }

int verifyUpdate(Words words)
{
    auto signature = readFile(words[1], maximumSignatureBytes + 1);
    auto key = decodeBase64(words[2]);
    if (!signature || signature->size() > maximumSignatureBytes || !key) {
        printLine("FAIL no sig or key");
        return failureStatus;
    }
    auto copy = copyOfPackage(words[0]);
    auto result = verifiedApp(copy, *signature, *key, words[3]);
    std::error_code error;
    if (!copy.empty())
        std::filesystem::remove(copy, error); // still there only when the key was refused
    if (auto* failure = std::get_if<UpdateError>(&result)) {
        printLine("FAIL " + failure->text);
        return failureStatus;
    }
    printLine("OK " + std::get<std::filesystem::path>(result).string());
    return resultStatus;
}

} // namespace kelvane::modes
