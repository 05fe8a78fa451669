// The stand-ins ship in the bundle, so they are run here as the launcher runs them: real children on real
// folders, with writes made to fail through the file size limit where a full disk is needed.
#include "core/files/files.h"
#include "temporary_folder.h"
#include "test_package.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvane {
namespace {

using testing::TemporaryFolder;

std::filesystem::path standIn(const char* name)
{
    return std::filesystem::path(KELVANE_BUNDLE_PATH) / "Contents" / "Resources" / "Kelvane-x64" / name;
}

struct ChildResult {
    std::string out; // standard output and standard error
    int status = -1; // the exit status, or -1 when it did not exit by itself within the time
};

struct ChildRun {
    std::filesystem::path program;
    std::vector<std::string> words;
    std::filesystem::path temporary; // TMPDIR and the working folder
    std::optional<rlim_t> fileSizeLimit {}; // larger writes fail with EFBIG
};

ChildResult runChild(const ChildRun& run)
{
    std::vector<std::string> arguments { run.program.string() };
    arguments.insert(arguments.end(), run.words.begin(), run.words.end());
    std::vector<char*> pointers;
    for (auto& item : arguments)
        pointers.push_back(item.data());
    pointers.push_back(nullptr);
    int output[2];
    if (::pipe(output) != 0)
        return {};
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(::open("/dev/null", O_RDONLY), 0);
        ::dup2(output[1], 1);
        ::dup2(output[1], 2);
        ::close(output[0]);
        ::setenv("TMPDIR", run.temporary.c_str(), 1);
        ::setenv("KELVANE_STANDIN_SECONDS", "0", 1);
        if (::chdir(run.temporary.c_str()) != 0)
            ::_exit(126);
        if (run.fileSizeLimit) {
            // Ignored, the signal leaves the write failing with EFBIG as on a full disk.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit { *run.fileSizeLimit, *run.fileSizeLimit };
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    ::close(output[1]);
    ChildResult result;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    char buffer[4096];
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready { output[0], POLLIN, 0 };
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            ::close(output[0]);
            return result;
        }
        ssize_t got = ::read(output[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        result.out.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(output[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Starts program with its output into a pipe already full, so its first line waits for room that never
// comes, and with a stop request ignored and blocked as a careless parent may leave it; then asks it to
// stop until it ends. Whether it ended within a generous time (it is killed after that).
bool endsWhenAskedToStop(const std::filesystem::path& program, std::vector<std::string> words)
{
    words.insert(words.begin(), program.string());
    std::vector<char*> pointers;
    for (auto& item : words)
        pointers.push_back(item.data());
    pointers.push_back(nullptr);
    int output[2];
    if (::pipe2(output, O_NONBLOCK) != 0)
        return false;
    static const std::string chunk(4096, 'x');
    while (::write(output[1], chunk.data(), chunk.size()) > 0) { }
    ::fcntl(output[1], F_SETFL, 0);
    // Closed by the exec, so its end tells that the stop request is ignored and blocked in the child.
    int started[2];
    if (::pipe2(started, O_CLOEXEC) != 0)
        return false;
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(::open("/dev/null", O_RDONLY), 0);
        ::dup2(output[1], 1);
        ::dup2(output[1], 2);
        ::close(output[0]);
        ::setenv("KELVANE_STANDIN_SECONDS", "600", 1);
        std::signal(SIGTERM, SIG_IGN);
        sigset_t terminate;
        sigemptyset(&terminate);
        sigaddset(&terminate, SIGTERM);
        ::sigprocmask(SIG_BLOCK, &terminate, nullptr);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    ::close(output[1]);
    ::close(started[1]);
    char ignored;
    while (::read(started[0], &ignored, 1) < 0 && errno == EINTR) { }
    ::close(started[0]);
    // Asked again and again, so whichever step the child is in when it is asked, it is asked there.
    bool ended = false;
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         !ended && std::chrono::steady_clock::now() < deadline;) {
        ::kill(child, SIGTERM);
        ::usleep(50'000);
        ended = ::waitpid(child, nullptr, WNOHANG) == child;
    }
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    ::close(output[0]);
    return ended;
}

TEST(StandIns, EndWhenAskedToStopWhileTheirOutputWaits)
{
    TemporaryFolder folder;
    folder.write("game/.kv1-installed", "edition=US 1.53\n");
    folder.write("source/System/Default.ini", "[Core.System]\n");
    EXPECT_TRUE(endsWhenAskedToStop(standIn("Kelvane"), { "--root", (folder / "game").string() }));
    EXPECT_TRUE(endsWhenAskedToStop(
        standIn("KV1Setup"), { "--dest", (folder / "dest").string(), (folder / "source").string() }));
}

class SetupStandIn : public ::testing::Test {
protected:
    TemporaryFolder folder;
    std::filesystem::path dest = folder / "dest";
    std::filesystem::path scratch = folder.folder("tmp");

    // A game folder whose maps hold one large file.
    std::filesystem::path game()
    {
        folder.write("game/System/Default.ini", "[Core.System]\nPaths=../Maps/*.unr\n");
        folder.write("game/Maps/Big.unr", std::string(256 * 1024, 'm'));
        return folder / "game";
    }

    ChildResult install(const std::filesystem::path& input, std::optional<rlim_t> limit = std::nullopt)
    {
        return runChild({ standIn("KV1Setup"), { "--dest", dest.string(), input.string() }, scratch, limit });
    }
};

TEST_F(SetupStandIn, AFailedWriteIsAnErrorWithTheSystemsReason)
{
    testing::writeZip(folder / "game.zip",
        { { "Game/System/Default.ini", "[Core.System]\n" }, { "Game/Maps/Big.unr", std::string(256 * 1024, 'm') } });
    for (auto [input, word] : { std::pair { folder / "game.zip", "unpack" }, std::pair { game(), "copy" } }) {
        ChildResult result = install(input, 64 * 1024);
        EXPECT_NE(result.status, 0) << result.out;
        EXPECT_NE(result.out.find("ERROR " + std::string(word) + " "), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("File too large"), std::string::npos) << result.out;
        EXPECT_EQ(result.out.find("DONE"), std::string::npos) << result.out;
        EXPECT_FALSE(std::filesystem::exists(dest / ".kv1-installed"));
        EXPECT_TRUE(std::filesystem::is_empty(scratch)) << "the unpacked copy is removed";
    }
}

// The stand-in keeps the C locale, in which libarchive cannot give a UTF-8 name of a zip as it stands.
TEST_F(SetupStandIn, UnpacksNamesThatAreNotAscii)
{
    testing::writeZip(folder / "game.zip",
        { { "Game/System/Default.ini", "[Core.System]\n" }, { "Game/Maps/Café.unr", std::string(1024, 'm') } });
    ChildResult result = install(folder / "game.zip");
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_NE(result.out.find("DONE"), std::string::npos) << result.out;
    EXPECT_EQ(std::filesystem::file_size(dest / "Maps/Café.unr"), 1024u);
}

// The destination cannot be made on a read-only file system, whose name the user should read rather than
// a missing folder's. Made in a mount namespace of its own, which needs no privilege where user namespaces
// are allowed.
TEST_F(SetupStandIn, ADestinationThatCannotBeMadeGivesTheReason)
{
    std::filesystem::path source = game();
    std::filesystem::path readOnly = folder.folder("read-only");
    std::string script = "mount -t tmpfs -o ro tmpfs '" + readOnly.string() + "' || exit 99; exec '"
        + standIn("KV1Setup").string() + "' --dest '" + (readOnly / "game").string() + "' '" + source.string() + "'";
    ChildResult result = runChild(
        { "/usr/bin/unshare", { "--user", "--map-root-user", "--mount", "/bin/sh", "-c", script }, scratch });
    if (result.status == 99 || result.status == 127 || result.out.starts_with("unshare:"))
        GTEST_SKIP() << "no mount namespace here: " << result.out;
    EXPECT_EQ(result.status, 1) << result.out;
    EXPECT_NE(result.out.find("ERROR copy Could not make " + (readOnly / "game").string() + ": Read-only file system."),
        std::string::npos)
        << result.out;
}

TEST_F(SetupStandIn, NoLinkInTheDestinationIsWrittenThrough)
{
    std::filesystem::path source = game();
    auto outsideFile = folder.write("outside/Big.unr", "mine");
    std::filesystem::create_directories(dest / "Maps");
    std::filesystem::create_symlink(outsideFile, dest / "Maps/Big.unr");
    ChildResult replaced = install(source);
    EXPECT_EQ(replaced.status, 0) << replaced.out;
    EXPECT_NE(replaced.out.find("DONE"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dest / "Maps/Big.unr")))
        << "a link in a file's place is replaced by the file";
    EXPECT_EQ(std::filesystem::file_size(dest / "Maps/Big.unr"), 256u * 1024);
    EXPECT_EQ(std::filesystem::file_size(outsideFile), 4u);

    std::filesystem::path outside = folder.folder("outside/System");
    folder.write("outside/System/Default.ini", "theirs");
    std::filesystem::remove_all(dest);
    std::filesystem::create_directories(dest);
    std::filesystem::create_symlink(outside, dest / "System");
    ChildResult refused = install(source);
    EXPECT_NE(refused.status, 0) << refused.out;
    EXPECT_NE(refused.out.find("ERROR copy Could not copy System"), std::string::npos) << refused.out;
    EXPECT_NE(refused.out.find("System is a link"), std::string::npos) << refused.out;
    EXPECT_EQ(std::filesystem::file_size(outside / "Default.ini"), 6u) << "the folder the link names is untouched";
    EXPECT_FALSE(std::filesystem::exists(dest / ".kv1-installed"));
}

class EngineStandIn : public ::testing::Test {
protected:
    TemporaryFolder folder;
    std::filesystem::path game = folder.folder("game");

    void SetUp() override { folder.write("game/.kv1-installed", "edition=US 1.53\n"); }

    ChildResult play() { return runChild({ standIn("Kelvane"), { "--root", game.string() }, folder.path() }); }
};

TEST_F(EngineStandIn, ModsIniIsReadOnlyWhenItIsASmallFile)
{
    std::filesystem::create_directories(game / "KelvaneData");
    ASSERT_EQ(::mkfifo((game / "KelvaneData/Mods.ini").c_str(), 0600), 0);
    ChildResult fifo = play();
    EXPECT_EQ(fifo.status, 5) << "and no wait for a writer: " << fifo.out;
    EXPECT_NE(fifo.out.find("[Mods] Could not read Mods.ini: Mods.ini is not a file"), std::string::npos) << fifo.out;

    std::filesystem::remove(game / "KelvaneData/Mods.ini");
    auto ini = folder.write("game/KelvaneData/Mods.ini", "[Mods]\n");
    std::filesystem::resize_file(ini, 1u << 30);
    ChildResult huge = play();
    EXPECT_EQ(huge.status, 5) << huge.out;
    EXPECT_NE(huge.out.find("[Mods] Could not read Mods.ini: File too large"), std::string::npos) << huge.out;
}

// A new log takes the name of whatever was there: nothing is written through a link, a fifo is not
// waited on, and the game plays on without its own log when none can be made.
TEST_F(EngineStandIn, ItsOwnLogIsNeverWrittenThroughNorWaitedOn)
{
    auto outsideFile = folder.write("outside/notes.txt", "mine");
    std::filesystem::path log = folder.folder("game/KelvaneData/logs") / "Kelvane.log";
    const std::pair<const char*, std::string> cases[] = { { "fifo", "" }, { "link", "" },
        { "folder", "Could not write KelvaneData/logs/Kelvane.log: Is a directory\n" } };
    for (const auto& [kind, refusal] : cases) {
        SCOPED_TRACE(kind);
        std::filesystem::remove_all(log);
        if (kind == std::string("fifo"))
            ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
        else if (kind == std::string("link"))
            std::filesystem::create_symlink(outsideFile, log);
        else
            std::filesystem::create_directory(log);
        ChildResult result = play();
        EXPECT_EQ(result.status, 0) << "and no wait for a reader: " << result.out;
        EXPECT_NE(result.out.find(refusal + "Game: "), std::string::npos) << result.out;
        if (refusal.empty()) {
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(log)));
            EXPECT_NE(readFile(log).value_or("").find("Played; goodbye"), std::string::npos);
        }
        EXPECT_EQ(std::filesystem::file_size(outsideFile), 4u);
    }
}

TEST_F(EngineStandIn, TheSaveSlotIsNeverWrittenThroughALink)
{
    auto outsideFile = folder.write("outside/slot", "mine");
    std::filesystem::create_directories(game / "Save");
    std::filesystem::create_symlink(outsideFile, game / "Save/save0.kv1sav");
    ChildResult replaced = play();
    EXPECT_EQ(replaced.status, 0) << replaced.out;
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(game / "Save/save0.kv1sav")));
    EXPECT_EQ(std::filesystem::file_size(outsideFile), 4u);

    std::filesystem::remove_all(game / "Save");
    std::filesystem::path outside = folder.folder("outside/Save");
    std::filesystem::create_symlink(outside, game / "Save");
    ChildResult refused = play();
    EXPECT_EQ(refused.status, 3) << refused.out;
    EXPECT_NE(refused.out.find("[Crash] Could not write Save/save0.kv1sav: Save is a link"), std::string::npos)
        << refused.out;
    EXPECT_TRUE(std::filesystem::is_empty(outside));
}

} // namespace
} // namespace kelvane
