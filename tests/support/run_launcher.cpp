/*
 * Starts the launcher as a child process, gathers what it writes to both output streams and
 * reports how it ended. The environment and arguments are built first, then the child is spawned,
 * then both streams are read side by side until they end, and only then is the child waited for.
 * That order matters: a child that prints more than a pipe holds would block, and waiting for it
 * first would never return. When a stream cannot be opened or the spawn fails, the status stays
 * -1.
 */
#include "run_launcher.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kelvane::testing {

namespace {

// A pseudo-terminal as a pair like pipe's: the end the test reads, then the end the child writes.
bool openRawTerminal(int ends[2])
{
    // With output processing off, a "\n" from the child is not turned into "\r\n" on its way to
    // the reader.
    termios mode {};
    ::cfmakeraw(&mode);
    return ::openpty(&ends[0], &ends[1], nullptr, &mode, nullptr) == 0;
}

} // namespace

LauncherResult runLauncher(std::vector<std::string> words) { return runLauncherWith(LauncherRun { std::move(words) }); }

LauncherResult runLauncherWith(const LauncherRun& run)
{
    // A map, so an override replaces the inherited value instead of adding a second entry of the
    // same name.
    std::map<std::string, std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view item = *entry;
        auto equals = item.find('=');
        environment[std::string(item.substr(0, equals))] = std::string(item.substr(equals + 1));
    }
    for (const auto& [name, value] : run.environment) {
        if (value)
            environment[name] = *value;
        else
            environment.erase(name);
    }
    std::vector<std::string> environmentText;
    for (const auto& [name, value] : environment)
        environmentText.push_back(name + "=" + value);
    // These pointers lead into environmentText, which must not grow or go away before the spawn.
    std::vector<char*> environmentPointers;
    for (auto& item : environmentText)
        environmentPointers.push_back(item.data());
    environmentPointers.push_back(nullptr);

    std::vector<std::string> arguments { run.executable.string() };
    arguments.insert(arguments.end(), run.words.begin(), run.words.end());
    std::vector<char*> argumentPointers;
    for (auto& item : arguments)
        argumentPointers.push_back(item.data());
    argumentPointers.push_back(nullptr);

    int outPipe[2], errPipe[2];
    if (run.terminal ? !openRawTerminal(outPipe) : ::pipe(outPipe) != 0)
        return {};
    if (::pipe(errPipe) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    // The child inherits this process's current folder, so it is changed just around the spawn and
    // then put back.
    std::string previousFolder;
    if (run.workingFolder) {
        previousFolder = std::filesystem::current_path().string();
        std::filesystem::current_path(*run.workingFolder);
    }
    pid_t child = -1;
    int spawned = posix_spawn(
        &child, arguments[0].c_str(), &actions, nullptr, argumentPointers.data(), environmentPointers.data());
    if (run.workingFolder)
        std::filesystem::current_path(previousFolder);
    // The write ends go too: while the parent holds one open, the reads below never see the end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);

    LauncherResult result;
    pollfd descriptors[2] = { { outPipe[0], POLLIN, 0 }, { errPipe[0], POLLIN, 0 } };
    std::string* sinks[2] = { &result.out, &result.err };
    int open = 2;
    while (spawned == 0 && open > 0) {
        if (::poll(descriptors, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int index = 0; index < 2; ++index) {
            if (descriptors[index].fd < 0 || !(descriptors[index].revents & (POLLIN | POLLHUP)))
                continue;
            char buffer[65536];
            ssize_t got = ::read(descriptors[index].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[index]->append(buffer, static_cast<size_t>(got));
            } else {
                // Ended, or failed as a pseudo-terminal does once the child's side is closed. poll
                // skips a negative descriptor, so the other stream is read on alone.
                descriptors[index].fd = -1;
                --open;
            }
        }
    }
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    if (spawned != 0)
        return result;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    // A child that exits with 3 gives 3; one ended by signal 9 gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

} // namespace kelvane::testing
