// No mode needs more than a few times what it reads, whatever the file: the peak memory of a real child
// is compared with that of the same mode on a tiny file.
#include "temporary_folder.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvane {
namespace {

using testing::TemporaryFolder;

// The peak resident size of the launcher run with these words, in bytes, or -1.
long long peakBytes(const std::vector<std::string>& words)
{
    std::vector<std::string> arguments { KELVANE_LAUNCHER_PATH };
    arguments.insert(arguments.end(), words.begin(), words.end());
    std::vector<char*> pointers;
    for (auto& item : arguments)
        pointers.push_back(item.data());
    pointers.push_back(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return -1;
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

// Writes text, then repeat copies of a line, without holding the file in memory.
std::filesystem::path generated(const TemporaryFolder& folder, std::string_view relative, std::string_view text,
    std::string_view line, std::size_t repeat)
{
    auto file = folder.write(relative, text);
    std::ofstream out(file, std::ios::binary | std::ios::app);
    std::string block;
    for (std::size_t index = 0; index < 4096; ++index)
        block += line;
    for (std::size_t done = 0; done < repeat; done += 4096)
        out << std::string_view(block).substr(0, std::min<std::size_t>(4096, repeat - done) * line.size());
    return file;
}

struct BoundCase {
    const char* title;
    std::vector<std::string> words; // "{}" stands for the fixture folder
    std::function<void(const TemporaryFolder&)> fixture;
    long long reads; // the most the mode may read of the file
};

void PrintTo(const BoundCase& item, std::ostream* out) { *out << item.title; }

class MemoryBound : public ::testing::TestWithParam<BoundCase> { };

constexpr std::size_t lineFeeds = 8 << 20;

TEST_P(MemoryBound, AFewTimesWhatTheModeReads)
{
    TemporaryFolder tiny;
    tiny.write("Mods.ini", "[Mods]\n");
    long long baseline = peakBytes({ "--mods-ini", (tiny / "Mods.ini").string() });
    ASSERT_GT(baseline, 0);

    TemporaryFolder folder;
    GetParam().fixture(folder);
    std::vector<std::string> words = GetParam().words;
    for (std::string& word : words) {
        if (word.starts_with("{}"))
            word = folder.path().string() + word.substr(2);
    }
    long long peak = peakBytes(words);
    ASSERT_GT(peak, 0);
    EXPECT_LT(peak - baseline, 4 * GetParam().reads + (16 << 20)) << "peak " << peak << ", baseline " << baseline;
}

void modsIniOfLineFeeds(const TemporaryFolder& folder)
{
    generated(folder, "Mods.ini", "[Mods]\nEnabled=A\n", "\n", lineFeeds);
}

INSTANTIATE_TEST_SUITE_P(Modes, MemoryBound,
    ::testing::Values(BoundCase { "mods_ini_read", { "--mods-ini", "{}/Mods.ini" }, modsIniOfLineFeeds, lineFeeds },
        BoundCase { "mods_ini_rewrite", { "--mods-ini", "{}/Mods.ini", "B" }, modsIniOfLineFeeds, lineFeeds },
        BoundCase { "engine_error", { "--engine-error", "5", "{}/log" },
            [](const TemporaryFolder& folder) { generated(folder, "log", "[Mods] x\n", "\n", lineFeeds); }, lineFeeds },
        BoundCase { "pad_reset", { "--pad-reset", "{}/game", "reset" },
            [](const TemporaryFolder& folder) {
                generated(folder, "game/KelvaneData/DefUser.ini", "[Engine.Input]\nJoyX=1\n", "\n", lineFeeds);
            },
            lineFeeds },
        // A switched-on mod makes the mode read the game's Default.ini, which is a sparse 64 MiB here; the
        // game's ini is read only up to a megabyte.
        BoundCase { "start_maps", { "--start-maps", "{}/game" },
            [](const TemporaryFolder& folder) {
                folder.write("game/KelvaneData/Mods.ini", "[Mods]\nEnabled=Hats\n");
                folder.write("game/Mods/Hats/Maps/Tower.unr", "");
                auto ini = folder.write("game/System/Default.ini", "[Core.System]\nPaths=../Maps/*.unr\n");
                std::filesystem::resize_file(ini, 64 << 20);
            },
            1 << 20 }),
    [](const auto& info) { return std::string(info.param.title); });

} // namespace
} // namespace kelvane
