/*
 * Runs real programs through run() and compares the number it returns: the child's own exit
 * status, the signal number for a killed child, or -1 when the program cannot be started. The
 * shell scripts in the table turn a property of the child, such as its arguments, streams or
 * environment, into an exit status.
 */
#include "core/system/process_run.h"
#include "temporary_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace kelvane {
namespace {

struct RunCase {
    const char* title;
    std::string executable;
    std::vector<std::string> arguments;
    // Signals share the range of exit codes: a child killed by signal 9 is expected as plain 9,
    // not as 128 + 9.
    int status;
};

class Run : public ::testing::TestWithParam<RunCase> { };

TEST_P(Run, GivesTheExitStatus)
{
    ::setenv("KELVANE_RUN_TEST", "inherited", 1);
    EXPECT_EQ(run(GetParam().executable, GetParam().arguments), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Cases, Run,
    ::testing::Values(RunCase { "Success", "/bin/sh", { "-c", "exit 0" }, 0 },
        RunCase { "Status", "/bin/sh", { "-c", "exit 3" }, 3 },
        RunCase { "HighStatus", "/bin/sh", { "-c", "exit 255" }, 255 },
        RunCase { "Missing", "/nonexistent/tool", {}, -1 }, RunCase { "NoPathSearch", "sh", { "-c", "exit 0" }, -1 },
        RunCase { "Folder", "/tmp", {}, -1 }, RunCase { "NotExecutable", "/etc/hostname", {}, -1 },
        RunCase { "Signal", "/bin/sh", { "-c", "kill -9 $$" }, 9 },
        // The words reach the child one by one and untouched: no shell sees them.
        RunCase { "ArgumentsAsGiven", "/bin/sh",
            { "-c", "[ $# = 2 ] && [ \"$0\" = 'a b' ] && [ \"$1\" = '$(exit 1);\"' ] && [ -z \"$2\" ]", "a b",
                "$(exit 1);\"", "" },
            0 },
        RunCase { "OutputToTheNullDevice", "/bin/sh",
            { "-c",
                "[ /proc/$$/fd/1 -ef /dev/null ] && [ /proc/$$/fd/2 -ef /dev/null ] && echo noise && echo noise >&2" },
            0 },
        RunCase { "EnvironmentInherited", "/bin/sh", { "-c", "[ \"$KELVANE_RUN_TEST\" = inherited ]" }, 0 }),
    [](const auto& info) { return info.param.title; });

TEST(Run, KeepsTheCurrentFolder)
{
    testing::TemporaryFolder folder;
    // The current folder belongs to the whole process, so it has to be put back for the tests that
    // follow.
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    // The word after the script becomes $0, so the expected folder is $1. As pwd -P resolves
    // links, the other side needs canonical.
    EXPECT_EQ(run("/bin/sh",
                  { "-c", "[ \"$(pwd -P)\" = \"$1\" ]", "sh", std::filesystem::canonical(folder.path()).string() }),
        0);
    std::filesystem::current_path(previous);
}

} // namespace
} // namespace kelvane
