/*
 * Checks that openFreshLaunchLog leaves a new regular file at the log's path and gives a
 * descriptor that writes to it, or a negative descriptor and a reason when it cannot. The first
 * test runs a table of cases, each with a function that puts something in the log's place, in a
 * temporary folder that also holds notes.txt as a bystander. It then writes through the descriptor
 * and looks at both files. The second test blocks the path in two ways and compares the reason
 * with the system's own message.
 */
#include "core/files/files.h"
#include "core/game/launch_log.h"
#include "temporary_folder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane {
namespace {

namespace fs = std::filesystem;

// Whatever held the log's name, the log becomes a new empty file that the descriptor writes, and nothing
// the old name led to is emptied, written or waited on.
TEST(FreshLaunchLog, ReplacesWhateverHeldItsName)
{
    struct Case {
        const char* name;
        void (*place)(const testing::TemporaryFolder& root, const fs::path& log);
        bool notesOwnRights = false; // the log is the notes' own file, which keeps its rights
    };
    const Case cases[] = {
        { "an earlier log",
            [](const testing::TemporaryFolder&, const fs::path& log) {
                fs::create_directories(log.parent_path());
                // Longer than the seven bytes written later, so a log opened without being emptied
                // would keep a tail and fail the comparison.
                std::ofstream(log) << "an earlier run's much longer output\n";
            } },
        { "a link to a file",
            [](const testing::TemporaryFolder& root, const fs::path& log) {
                fs::create_directories(log.parent_path());
                fs::create_symlink(root / "notes.txt", log);
            } },
        { "a hard link",
            [](const testing::TemporaryFolder& root, const fs::path& log) {
                fs::create_directories(log.parent_path());
                fs::create_hard_link(root / "notes.txt", log);
            },
            true },
        { "a link to a missing file",
            [](const testing::TemporaryFolder& root, const fs::path& log) {
                fs::create_directories(log.parent_path());
                // Opening through this link for writing could create its target, which is why the
                // loop ends by looking for it.
                fs::create_symlink(root / "nowhere", log);
            } },
        { "a fifo",
            [](const testing::TemporaryFolder&, const fs::path& log) {
                fs::create_directories(log.parent_path());
                // ASSERT_EQ returns from the lambda alone, so a failed mkfifo marks the test as
                // failed but the loop goes on.
                ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
            } },
        { "no folder yet", [](const testing::TemporaryFolder&, const fs::path&) {} },
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        testing::TemporaryFolder root;
        fs::path notes = root.write("notes.txt", "mine\n");
        // The owner's execute bit is the mark to look for: a log that took over the rights of
        // notes.txt would carry it.
        fs::permissions(notes, fs::perms(0755));
        fs::path log = root / "state/Kelvane/Kelvane.log";
        item.place(root, log);

        std::optional<Failure> failure;
        FileDescriptor file = openFreshLaunchLog(log, failure);
        ASSERT_GE(file.value, 0) << failure.value_or(Failure {}).text;
        EXPECT_EQ(failure, std::nullopt);
        ASSERT_EQ(::write(file.value, "engine\n", 7), 7);

        // symlink_status does not follow links, so a link still standing at the log's path fails
        // here even if it leads to a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(log)));
        EXPECT_EQ(readFile(log), "engine\n");
        EXPECT_EQ(readFile(notes), "mine\n");
        if (!item.notesOwnRights)
            EXPECT_EQ(fs::status(log).permissions() & fs::perms::owner_exec, fs::perms::none)
                << "the new log does not take the rights of a file a link named";
        EXPECT_FALSE(fs::exists(root / "nowhere"));
    }
}

TEST(FreshLaunchLog, GivesTheReasonWhenNoLogCanBeMade)
{
    testing::TemporaryFolder root;
    // The parent of this path is a regular file, so the log's folder can be neither made nor
    // entered.
    fs::path stateIsAFile = root.write("file-state/Kelvane", "a file where the log folder belongs") / "Kelvane.log";
    fs::path logIsAFolder = root.folder("folder-log/Kelvane.log");
    for (auto [log, reason] : { std::pair { stateIsAFile, std::errc::not_a_directory },
             std::pair { logIsAFolder, std::errc::is_a_directory } }) {
        SCOPED_TRACE(log.string());
        std::optional<Failure> failure;
        FileDescriptor file = openFreshLaunchLog(log, failure);
        EXPECT_LT(file.value, 0);
        // value_or lets a missing failure show up as a failed comparison instead of reading an
        // empty optional.
        EXPECT_EQ(failure.value_or(Failure {}).reason, std::make_error_code(reason).message());
    }
    EXPECT_EQ(readFile(root / "file-state/Kelvane"), "a file where the log folder belongs");
}

} // namespace
} // namespace kelvane
