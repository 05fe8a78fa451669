// Mod archives come from anywhere: whatever an archive holds, installing it must leave nothing outside
// the Mods folder, no half-unpacked folder inside it, and at most the one new mod it reports.
#include "core/mods/mod_install.h"

#include "core/files/files.h"
#include "core/files/tree_removal.h"

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// In the current folder (the build tree under ctest), made afresh by every run: libFuzzer may end the
// process without running exit handlers, so nothing could be relied on to remove a temporary folder.
const std::filesystem::path& root()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path made = std::filesystem::current_path() / "mod-install-scratch";
        std::filesystem::remove_all(made);
        std::filesystem::create_directories(made / "game" / "System");
        std::filesystem::create_directories(made / "game" / "Mods");
        return made;
    }();
    return folder;
}

std::size_t entries(const std::filesystem::path& folder)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

} // namespace

// Mods are installed from the window, which takes the user's UTF-8 locale from the environment. Under the
// C locale libarchive converts no name outside ASCII, and every such archive would be refused unexplored.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!std::setlocale(LC_ALL, "C.UTF-8")) {
        std::fputs("mod_install: the C.UTF-8 locale is missing\n", stderr);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path& base = root();
    std::filesystem::path archive = base / "in.zip";
    if (kelvane::replaceFileAtomically(archive, std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    std::filesystem::path mods = base / "game" / "Mods";
    kelvane::ModInstall result = kelvane::installMod(archive, base / "game", { 1 << 20, 1000 });
    // Only the archive and the game are in the root, only System and Mods in the game.
    if (entries(base) != 2 || entries(base / "game") != 2)
        std::abort();
    if (std::filesystem::exists(std::filesystem::symlink_status("/tmp/kelvane-fuzz-escape.u"))) // a seed's target
        std::abort();
    if (const std::string* name = std::get_if<std::string>(&result)) {
        if (name->empty() || name->starts_with('.') || entries(mods) != 1
            || !std::filesystem::is_directory(std::filesystem::symlink_status(mods / *name)))
            std::abort();
        (void)kelvane::deletePathPermanently(mods / *name);
    } else if (entries(mods) != 0) {
        std::abort();
    }
    return 0;
}
