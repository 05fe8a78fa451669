/*
 * Checks that removeGame deletes a game without touching the user's own folders or anything a link
 * leads to. The order it keeps is markers first, then the afterMarker callback, then the disposal,
 * which gets either the entries one at a time or the whole root; the first failure ends it.
 * Several tests swap the game folder for a link between those steps, to show that work goes on in
 * the folder first opened or stops. The rest cover the disposals themselves, down to trees too
 * deep for a path.
 */
#include "core/files/file_descriptor.h"
#include "core/files/files.h"
#include "core/game/game_removal.h"
#include "game_folder.h"
#include "temporary_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>

namespace kelvane {
namespace {

namespace fs = std::filesystem;

// Looks at the entry itself, so a link whose target is gone still counts as present.
bool present(const fs::path& path) { return fs::symlink_status(path).type() != fs::file_type::not_found; }

using testing::GameFolder;

// Records what it is given, then deletes it.
struct RecordingDisposal {
    std::vector<std::string> names;
    std::optional<Failure> operator()(const RemovalItem& item)
    {
        // Noted before the deletion, so an entry whose deletion fails is still on record.
        names.push_back(item.name);
        return deletePermanently(item);
    }
};

TEST(RemoveGame, KeepsSavesSettingsAndModsInAnyCase)
{
    GameFolder folder;
    RecordingDisposal disposal;
    bool markersGoneFirst = false;
    // std::ref makes removeGame call this very object; a copy would collect the names where the
    // test cannot see them.
    auto result = removeGame(folder.game, false, std::ref(disposal), [&] {
        // Holds if the callback runs in the gap between the two stages: both markers gone, the
        // game's files not yet.
        markersGoneFirst = !present(folder.game / ".kv1-installed") && !present(folder.game / ".kv1-installing")
            && present(folder.game / "System/Engine.u");
        return std::optional<Failure>();
    });
    ASSERT_EQ(result, std::nullopt);
    EXPECT_TRUE(markersGoneFirst);
    // Markers never reach the disposal; the rest in name order, the link as a link.
    EXPECT_EQ(disposal.names, (std::vector<std::string> { ".hidden", "Elsewhere", "System", "readme.txt" }));
    std::vector<std::string> left;
    for (const DirectoryEntry& entry : directoryEntries(folder.game))
        left.push_back(entry.name);
    std::sort(left.begin(), left.end());
    // The kept folders retain their spelling on disk. Capitals sort before small letters, hence
    // this order.
    EXPECT_EQ(left, (std::vector<std::string> { "MODS", "Save", "kelvanedata" }));
    EXPECT_EQ(readFile(folder.game / "MODS/Big/a.u"), "m");
    EXPECT_EQ(readFile(folder.outside / "letter.txt"), "mine");
}

TEST(RemoveGame, AllDisposesOfTheRootAfterTheMarkers)
{
    GameFolder folder;
    RecordingDisposal disposal;
    EXPECT_EQ(removeGame(folder.game, true, std::ref(disposal)), std::nullopt);
    // Removing everything is a single disposal of the root, not one per entry.
    EXPECT_EQ(disposal.names, std::vector<std::string> { "game" });
    EXPECT_FALSE(present(folder.game));
    EXPECT_EQ(readFile(folder.outside / "letter.txt"), "mine");
}

TEST(RemoveGame, ARootThatIsALinkIsDisposedOfAsALink)
{
    GameFolder folder;
    fs::path link = folder.root / "linked";
    fs::create_directory_symlink(folder.game, link);
    // A trailing slash would normally make the system follow the link, so both spellings have to
    // give the same refusal, worded without the slash.
    for (const fs::path& root : { link, fs::path(link.string() + "/") }) {
        EXPECT_EQ(removeGame(root, false, deletePermanently), Failure { link.string() + ": Not a directory" });
    }
    // With everything to be removed, the link itself is a valid thing to dispose of, and two
    // slashes do not lead through it either.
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
        return std::optional<Failure>();
    };
    EXPECT_EQ(removeGame(root / "absent", true, deletePermanently, afterMarker), std::nullopt);
    // Here the parent is missing as well, which also counts as nothing to remove.
    EXPECT_EQ(removeGame(root / "absent/deeper", false, deletePermanently, afterMarker), std::nullopt);
    EXPECT_FALSE(called);
}

TEST(RemoveGame, TheFirstFailureStopsIt)
{
    GameFolder folder;
    // afterMarker fails: only the markers are gone.
    EXPECT_EQ(
        removeGame(folder.game, false, deletePermanently, [] { return std::optional<Failure>(Failure { "late" }); }),
        Failure { "late" });
    EXPECT_FALSE(present(folder.game / ".kv1-installed"));
    EXPECT_TRUE(present(folder.game / "System/Engine.u"));
    EXPECT_TRUE(present(folder.game / "readme.txt"));

    // The disposal fails on its second entry: the first stays gone, the later ones stay.
    std::vector<std::string> seen;
    auto disposal = [&](const RemovalItem& item) -> std::optional<Failure> {
        seen.push_back(item.name);
        // Refuses before deleting, so the second entry, Elsewhere, is seen but stays on disk.
        if (seen.size() == 2)
            return Failure { "no" };
        return deletePermanently(item);
    };
    // Runs on the folder the first half left without markers; their absence does not hinder a
    // removal.
    EXPECT_EQ(removeGame(folder.game, false, disposal), Failure { "no" });
    // Two names and no more: after the failure, System and readme.txt are not even offered.
    EXPECT_EQ(seen, (std::vector<std::string> { ".hidden", "Elsewhere" }));
    EXPECT_FALSE(present(folder.game / ".hidden"));
    EXPECT_TRUE(present(folder.game / "System/Engine.u"));
}

TEST(RemoveGame, ARootThatCannotBeListedFailsAfterTheMarkers)
{
    testing::TemporaryFolder root;
    auto file = root.write("game", "not a folder");
    EXPECT_EQ(removeGame(file, false, deletePermanently), Failure { file.string() + ": Not a directory" });
    EXPECT_TRUE(present(file));
}

TEST(KeptNames, AreTheThreeUserFolders)
{
    // The names are in small letters, so an entry's name has to be folded before it is looked up,
    // as the MODS and Save folders above require.
    EXPECT_EQ(keptNames(), (std::set<std::string, std::less<>> { "save", "kelvanedata", "mods" }));
}

TEST(DeletePermanently, DeletesFoldersAndRefusesDots)
{
    testing::TemporaryFolder root;
    root.write("tree/a/b/c.txt", "x");
    // The link sits inside the tree but leads out of it; it has to go while the folder behind it
    // keeps its contents.
    fs::create_directory_symlink(root.folder("kept"), root / "tree/a/link");
    root.write("kept/inside", "y");
    EXPECT_EQ(deletePathPermanently(root / "tree"), std::nullopt);
    EXPECT_FALSE(present(root / "tree"));
    EXPECT_EQ(readFile(root / "kept/inside"), "y");
    EXPECT_EQ(deletePathPermanently(root / "absent"), std::nullopt);
    // This path leads to the temporary folder itself, so following it would delete far more than
    // "kept".
    EXPECT_EQ(deletePathPermanently(root / "kept/.."), Failure { (root / "kept/..").string() + ": Invalid argument" });
    EXPECT_TRUE(present(root / "kept/inside"));
}

// Between two steps of a removal, the game folder is renamed and a link to a folder of the user's takes its
// name, as a hostile or careless program could do while the walk runs.
struct SwappedRoot : GameFolder {
    fs::path moved = root / "game.moved";
    // write returns the file's path, and two steps up from victim/System/important.txt is victim.
    // Its System and readme.txt share their names with entries of the game, so a walk that went by
    // path would delete them.
    fs::path victim = root.write("victim/System/important.txt", "user data").parent_path().parent_path();
    SwappedRoot() { root.write("victim/readme.txt", "user text"); }
    void swap() const
    {
        // The rename has to come first to free the name for the link. A descriptor opened on the
        // folder earlier still refers to it under its new name.
        fs::rename(game, moved);
        fs::create_directory_symlink(victim, game);
    }
    void expectVictimWhole() const
    {
        EXPECT_EQ(readFile(victim / "System/important.txt"), "user data");
        EXPECT_EQ(readFile(victim / "readme.txt"), "user text");
    }
};

// Moves the entry to a trash folder by its path, as the window's disposal does.
struct TrashByPath {
    fs::path trash;
    std::optional<Failure> operator()(const fs::path& item) const
    {
        std::error_code error;
        // A rename does not follow a link at the end of the path, but it does follow one in a
        // parent folder. After a swap, game/System would therefore mean the victim's System.
        fs::rename(item, trash / item.filename(), error);
        return error ? std::optional<Failure>(Failure { error.message() }) : std::nullopt;
    }
};

struct SwapCase {
    std::string name;
    bool all;
    bool byPath; // the disposal takes a path (the Trash), or deletes through the folder opened
    bool swapAtFirstDisposal; // otherwise right after the markers
    std::vector<std::string> movedHolds; // what is left of the game folder, now at game.moved
    std::string failure; // "" for success, else what follows the game folder's path in the description
    friend void PrintTo(const SwapCase& item, std::ostream* out) { *out << item.name; }
};

class RemoveGameSwap : public ::testing::TestWithParam<SwapCase> { };

TEST_P(RemoveGameSwap, NeverReachesWhatTheLinkLeadsTo)
{
    const SwapCase& sample = GetParam();
    SwappedRoot folder;
    fs::path trash = folder.root.folder("trash");
    Disposal deleting = deletePermanently;
    Disposal dispose = sample.byPath ? disposalByPath(TrashByPath { trash }) : deleting;
    bool swapped = false;
    auto swapOnce = [&] {
        // The flag is set before the swap, so later calls do nothing. A second swap would try to
        // move the link that has taken the game's name.
        if (!std::exchange(swapped, true))
            folder.swap();
        return std::optional<Failure>();
    };
    std::optional<Failure> result = removeGame(
        folder.game, sample.all,
        [&](const RemovalItem& item) {
            // At this point removeGame has already chosen the item, so the swap falls between
            // finding an entry and disposing of it.
            if (sample.swapAtFirstDisposal)
                swapOnce();
            return dispose(item);
        },
        [&] { return sample.swapAtFirstDisposal ? std::optional<Failure>() : swapOnce(); });
    // Had the swap not happened, the checks below would say nothing about it.
    ASSERT_TRUE(swapped);
    if (sample.failure.empty())
        EXPECT_EQ(result, std::nullopt);
    else
        EXPECT_EQ(result, Failure { folder.game.string() + sample.failure });
    folder.expectVictimWhole();
    EXPECT_EQ(readFile(folder.outside / "letter.txt"), "mine");
    std::vector<std::string> left;
    for (const DirectoryEntry& entry : directoryEntries(folder.moved))
        left.push_back(entry.name);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, sample.movedHolds);
    EXPECT_TRUE(fs::is_symlink(folder.game));
    // Stays empty in every case: deletions do not use it, and disposals by path stop at their
    // first item.
    EXPECT_TRUE(fs::is_empty(trash));
}

const std::vector<std::string> userFolders { "MODS", "Save", "kelvanedata" };
// Seven names: everything but the markers, which are already gone when a case fails at its first
// disposal.
const std::vector<std::string> allButMarkers { ".hidden", "Elsewhere", "MODS", "Save", "System", "kelvanedata",
    "readme.txt" };

// Deleting entry by entry works through the opened folder, so it finishes in game.moved and leaves
// the user's three folders. A disposal by path, or one of the root itself, depends on the name
// "game", which now belongs to the link; it fails with a stale handle before anything but the
// markers is gone.
INSTANTIATE_TEST_SUITE_P(RemoveGame, RemoveGameSwap,
    ::testing::Values(SwapCase { "KeepDeletingAfterMarkers", false, false, false, userFolders, "" },
        SwapCase { "KeepDeletingMidway", false, false, true, userFolders, "" },
        SwapCase { "AllDeletingAfterMarkers", true, false, false, allButMarkers, ": Stale file handle" },
        SwapCase { "KeepByPathAfterMarkers", false, true, false, allButMarkers, "/.hidden: Stale file handle" },
        SwapCase { "KeepByPathMidway", false, true, true, allButMarkers, "/.hidden: Stale file handle" },
        SwapCase { "AllByPathAfterMarkers", true, true, false, allButMarkers, ": Stale file handle" }),
    [](const auto& info) { return info.param.name; });

TEST(DisposalByPath, HandsOverThePathOfAnEntryThatIsWhereItWasFound)
{
    GameFolder folder;
    // Lies beside the game folder, because a folder cannot be renamed into itself when the whole
    // root is moved.
    fs::path trash = folder.root.folder("trash");
    EXPECT_EQ(removeGame(folder.game, false, disposalByPath(TrashByPath { trash })), std::nullopt);
    std::vector<std::string> trashed;
    for (const DirectoryEntry& entry : directoryEntries(trash))
        trashed.push_back(entry.name);
    std::sort(trashed.begin(), trashed.end());
    EXPECT_EQ(trashed, (std::vector<std::string> { ".hidden", "Elsewhere", "System", "readme.txt" }));
    EXPECT_EQ(removeGame(folder.game, true, disposalByPath(TrashByPath { trash })), std::nullopt);
    // The second removal moves the root as one piece, so the saves kept by the first are found
    // inside it.
    EXPECT_TRUE(present(trash / "game/Save/save0.kv1sav"));
    EXPECT_FALSE(present(folder.game));
}

// Deeper than a path can name, so made one open folder at a time.
void makeDeepTree(const fs::path& top, int levels)
{
    fs::create_directory(top);
    FileDescriptor current(::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (int level = 0; level < levels; ++level) {
        // An assertion that fails here ends this helper, not the test that called it.
        ASSERT_EQ(::mkdirat(current.value, "d", 0755), 0);
        // The argument is evaluated before reset runs, so the parent is still open while its child
        // is being opened. Going down this way needs no path longer than "d".
        current.reset(::openat(current.value, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_GE(current.value, 0);
    }
    // The temporary closes the new file at the end of the statement. The file keeps the deepest
    // folder from being empty.
    FileDescriptor(::openat(current.value, "bottom", O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
}

TEST(DeletePermanently, ATreeDeeperThanAPathCanNameGoesWhole)
{
    testing::TemporaryFolder root;
    // Each level adds "/d", so the full path would be about 36,000 characters, against a limit of
    // 4096 on Linux. Keeping one descriptor open per level would also exceed the usual limit of
    // 1024.
    makeDeepTree(root / "deep", 18000);
    EXPECT_EQ(deletePathPermanently(root / "deep"), std::nullopt);
    EXPECT_FALSE(present(root / "deep"));
}

TEST(Failure, StaysOnOneLine)
{
    testing::TemporaryFolder root;
    // The line feed in the name has to come out as the four characters \x0A, or the message would
    // break in two.
    auto file = root.write("game\nx", "");
    EXPECT_EQ(
        removeGame(file, false, deletePermanently), Failure { root.path().string() + "/game\\x0Ax: Not a directory" });
}

} // namespace
} // namespace kelvane
