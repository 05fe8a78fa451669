#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

// Checking a downloaded update before the launcher replaces itself with it.
namespace kelvane {

// A failed update step: the one complete sentence the user is shown.
struct UpdateError {
    std::string text;
    bool operator==(const UpdateError&) const = default;
};

// Success: the verified bundle inside its work folder. Failure: why not.
using VerifiedApp = std::variant<std::filesystem::path, UpdateError>;

// Checks the Ed25519 signature (the text of the signature file, as its bytes) of the package against the
// public key bytes, then unpacks it into a fresh work folder "kelvane-launcher-<UUID>" in the system's
// temporary folder and checks the bundle in it: its identifier, its version against expectedVersion and
// its code signature. The package file is moved into the work folder as "u.zip" (it stays where it was
// only when the key is rejected). Every failure after that removes the work folder; on success it stays
// for the caller to remove. Blocks for as long as that takes; safe on any thread.
VerifiedApp verifiedApp(const std::filesystem::path& package, std::string_view signatureText, std::string_view key,
    std::string_view expectedVersion);

// A fresh version-4 UUID in its standard upper-case form.
std::string randomUuid();

} // namespace kelvane
