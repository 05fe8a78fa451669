#pragma once

#include "core/text/failure.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Checking a downloaded update before the launcher replaces itself with it.
namespace kelvane {

// A failed update step: its text is the one complete sentence the user is shown.
using UpdateError = Failure;

// Success: the verified bundle inside its work folder. Failure: why not.
using VerifiedApp = Result<std::filesystem::path>;

// Checks the Ed25519 signature (the text of the signature file, as its bytes) of the package against the
// public key bytes, then unpacks it inside a fresh work folder "kelvane-launcher-<UUID>" in the system's
// temporary folder, moves the bundle up into the work folder and checks it there: its identifier, its
// version against expectedVersion and its code signature. The package file is moved into the work folder
// as "u.zip" (it stays where it was only when the key is rejected), and no entry of the package can
// replace it. Every failure after that removes the work folder; on success it holds "u.zip" and the bundle
// and stays for the caller to remove. Blocks for as long as that takes; safe on any thread.
VerifiedApp verifiedApp(const std::filesystem::path& package, std::string_view signatureText, std::string_view key,
    std::string_view expectedVersion);

// Puts the verified bundle in the place of the one at bundle in one step, so the place is never empty or
// half written; the old bundle ends up where verified was. A verified bundle on another file system is
// first copied beside the old one (links as links) and that copy swapped in; the old bundle is then
// removed.
std::optional<Failure> replaceBundle(const std::filesystem::path& bundle, const std::filesystem::path& verified);

} // namespace kelvane
