#include "core/files/files.h"
#include "temporary_folder.h"

#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvane {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> sortedNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const DirectoryEntry& entry : directoryEntries(folder))
        names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ReplaceFileAtomically, AWriteKilledMidwayLeavesNothingBehind)
{
    testing::TemporaryFolder root;
    fs::path file = root.write("settings/DefUser.ini", "old");
    std::string contents(8 << 20, 'x');
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The system ends the child with SIGXFSZ in the middle of its write once the file passes 1 MiB:
        // killed midway, without a chance to clean up, at the same point every time.
        rlimit size { 1 << 20, 1 << 20 }, core { 0, 0 };
        ::setrlimit(RLIMIT_CORE, &core);
        ::setrlimit(RLIMIT_FSIZE, &size);
        (void)replaceFileAtomically(file, contents);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(readFile(file), "old");
    EXPECT_EQ(sortedNames(root / "settings"), std::vector<std::string> { "DefUser.ini" });
}

TEST(ReplaceFileAtomically, RemovesWhatKilledWritesOfThatFileLeft)
{
    testing::TemporaryFolder root;
    fs::path file = root.write("game/Mods.ini", "old");
    fs::permissions(file, fs::perms(0640));
    for (const char* name : { ".Mods.ini.kelvane-AbC123", ".Mods.ini.kelvane-zz9999" })
        root.write(std::string("game/") + name, "left by a killed write");
    // Not ours, or not this file's: another file's leftover, names a user might give, a link.
    const std::vector<std::string> others { ".Mods.ini.backup", ".Mods.ini.kelvane-AbC1234", ".Mods.ini.kelvane-Ab-123",
        ".Other.ini.kelvane-AbC123", "Mods.ini.kelvane-AbC123", ".Mods.ini.kelvane-link01" };
    for (const std::string& name : others) {
        if (name.ends_with("link01"))
            fs::create_symlink("Mods.ini", root / "game" / name);
        else
            root.write("game/" + name, "mine");
    }
    // One that a write still running holds.
    fs::path running = root.write("game/.Mods.ini.kelvane-Run000", "being written");
    int held = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_FALSE(replaceFileAtomically(file, "new"));
    ::close(held);
    EXPECT_EQ(readFile(file), "new");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0640));
    std::vector<std::string> expected = others;
    expected.push_back("Mods.ini");
    expected.push_back(".Mods.ini.kelvane-Run000");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sortedNames(root / "game"), expected);
}

} // namespace
} // namespace kelvane
