#include "core/files.h"
#include "core/game_removal.h"
#include "game_folder.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

namespace fs = std::filesystem;

bool present(const fs::path& path) { return fs::symlink_status(path).type() != fs::file_type::not_found; }

using testing::GameFolder;

// Records what it is given, then deletes it.
struct RecordingDisposal {
    std::vector<std::string> names;
    RemovalResult operator()(const fs::path& item)
    {
        names.push_back(item.filename().string());
        return deletePermanently(item);
    }
};

TEST(RemoveGame, KeepsSavesSettingsAndModsInAnyCase)
{
    GameFolder folder;
    RecordingDisposal disposal;
    bool markersGoneFirst = false;
    auto result = removeGame(folder.game, false, std::ref(disposal), [&] {
        markersGoneFirst = !present(folder.game / ".kv1-installed") && !present(folder.game / ".kv1-installing")
            && present(folder.game / "System/Engine.u");
        return RemovalResult();
    });
    ASSERT_EQ(result, std::nullopt);
    EXPECT_TRUE(markersGoneFirst);
    // Markers never reach the disposal; the rest in name order, the link as a link.
    EXPECT_EQ(disposal.names, (std::vector<std::string> { ".hidden", "Elsewhere", "System", "readme.txt" }));
    std::vector<std::string> left;
    for (const DirectoryEntry& entry : directoryEntries(folder.game))
        left.push_back(entry.name);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string> { "MODS", "Save", "kelvanedata" }));
    EXPECT_EQ(readFile(folder.game / "MODS/Big/a.u"), "m");
    EXPECT_EQ(readFile(folder.outside / "letter.txt"), "mine");
}

TEST(RemoveGame, AllDisposesOfTheRootAfterTheMarkers)
{
    GameFolder folder;
    RecordingDisposal disposal;
    EXPECT_EQ(removeGame(folder.game, true, std::ref(disposal)), std::nullopt);
    EXPECT_EQ(disposal.names, std::vector<std::string> { "game" });
    EXPECT_FALSE(present(folder.game));
    EXPECT_EQ(readFile(folder.outside / "letter.txt"), "mine");
}

TEST(RemoveGame, ARootThatIsALinkIsDisposedOfAsALink)
{
    GameFolder folder;
    fs::path link = folder.root / "linked";
    fs::create_directory_symlink(folder.game, link);
    for (const fs::path& root : { link, fs::path(link.string() + "/") }) {
        EXPECT_EQ(removeGame(root, false, deletePermanently), RemovalError { link.string() + ": Not a directory" });
    }
    EXPECT_EQ(removeGame(link.string() + "//", true, deletePermanently), std::nullopt);
    EXPECT_FALSE(present(link));
    // What the link pointed to is whole, markers included.
    EXPECT_TRUE(present(folder.game / ".kv1-installed"));
    EXPECT_EQ(readFile(folder.game / "System/Engine.u"), "e");
}

TEST(RemoveGame, NothingAtRootIsASuccessWithoutAfterMarker)
{
    testing::TemporaryFolder root;
    bool called = false;
    auto afterMarker = [&] {
        called = true;
        return RemovalResult();
    };
    EXPECT_EQ(removeGame(root / "absent", true, deletePermanently, afterMarker), std::nullopt);
    EXPECT_EQ(removeGame(root / "absent/deeper", false, deletePermanently, afterMarker), std::nullopt);
    EXPECT_FALSE(called);
}

TEST(RemoveGame, TheFirstFailureStopsIt)
{
    GameFolder folder;
    // afterMarker fails: only the markers are gone.
    EXPECT_EQ(removeGame(folder.game, false, deletePermanently, [] { return RemovalResult(RemovalError { "late" }); }),
        RemovalError { "late" });
    EXPECT_FALSE(present(folder.game / ".kv1-installed"));
    EXPECT_TRUE(present(folder.game / "System/Engine.u"));
    EXPECT_TRUE(present(folder.game / "readme.txt"));

    // The disposal fails on its second entry: the first stays gone, the later ones stay.
    std::vector<std::string> seen;
    auto disposal = [&](const fs::path& item) -> RemovalResult {
        seen.push_back(item.filename().string());
        if (seen.size() == 2)
            return RemovalError { "no" };
        return deletePermanently(item);
    };
    EXPECT_EQ(removeGame(folder.game, false, disposal), RemovalError { "no" });
    EXPECT_EQ(seen, (std::vector<std::string> { ".hidden", "Elsewhere" }));
    EXPECT_FALSE(present(folder.game / ".hidden"));
    EXPECT_TRUE(present(folder.game / "System/Engine.u"));
}

TEST(RemoveGame, ARootThatCannotBeListedFailsAfterTheMarkers)
{
    testing::TemporaryFolder root;
    auto file = root.write("game", "not a folder");
    EXPECT_EQ(removeGame(file, false, deletePermanently), RemovalError { file.string() + ": Not a directory" });
    EXPECT_TRUE(present(file));
}

TEST(KeptNames, AreTheThreeUserFolders)
{
    EXPECT_EQ(keptNames(), (std::set<std::string, std::less<>> { "save", "kelvanedata", "mods" }));
}

TEST(DeletePermanently, DeletesFoldersAndRefusesDots)
{
    testing::TemporaryFolder root;
    root.write("tree/a/b/c.txt", "x");
    fs::create_directory_symlink(root.folder("kept"), root / "tree/a/link");
    root.write("kept/inside", "y");
    EXPECT_EQ(deletePermanently(root / "tree/"), std::nullopt);
    EXPECT_FALSE(present(root / "tree"));
    EXPECT_EQ(readFile(root / "kept/inside"), "y");
    EXPECT_EQ(deletePermanently(root / "absent"), std::nullopt);
    EXPECT_EQ(deletePermanently(root / "absent/deeper"), std::nullopt);
    EXPECT_EQ(deletePermanently(root / "kept/.."), RemovalError { (root / "kept/..").string() + ": Invalid argument" });
    EXPECT_TRUE(present(root / "kept/inside"));
}

TEST(RemovalError, StaysOnOneLine)
{
    testing::TemporaryFolder root;
    auto file = root.write("game\nx", "");
    EXPECT_EQ(removeGame(file, false, deletePermanently),
        RemovalError { root.path().string() + "/game\\x0Ax: Not a directory" });
}

} // namespace
} // namespace kelvane
