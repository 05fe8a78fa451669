#include "run_launcher.h"
#include "temporary_folder.h"

#include <elf.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace kelvane {
namespace {

struct TitleCase {
    std::vector<std::string> words;
    std::string out;
    friend void PrintTo(const TitleCase& item, std::ostream* out) { *out << ::testing::PrintToString(item.words); }
};

class GameTitleMode : public ::testing::TestWithParam<TitleCase> { };

TEST_P(GameTitleMode, PrintsTheTitle)
{
    auto result = testing::runLauncher(GetParam().words);
    EXPECT_EQ(result.out, GetParam().out + "\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, GameTitleMode,
    ::testing::Values(TitleCase { { "--game-title" }, "Tamsin Vale" },
        TitleCase { { "--game-title", "US 1.53" }, "Tamsin Vale and the Sunken Crown" },
        TitleCase { { "--game-title", "US 1.53: exact" }, "Tamsin Vale and the Sunken Crown" },
        TitleCase { { "--game-title", "us 1.53" }, "Tamsin Vale" },
        TitleCase { { "--game-title", "City re-release: supported" }, "Tamsin Vale and the Sunken Crown" },
        TitleCase { { "--game-title", "Modded re-release" }, "Tamsin Vale and the Sunken Crown" },
        TitleCase { { "--game-title", "UK 1.1: supported" }, "Tamsin Vale and the Hollow Crown" },
        TitleCase { { "--game-title", "RU EA" }, "Tamsin Vale and the Hollow Crown" },
        TitleCase { { "--game-title", "RU EA:exact" }, "Tamsin Vale" },
        TitleCase { { "--game-title", "US 1.53 : exact" }, "Tamsin Vale" },
        TitleCase { { "--game-title", "" }, "Tamsin Vale" },
        TitleCase { { "--game-title", "DE 1.0: exact" }, "Tamsin Vale" }));

// A copy of the executable placed in a bundle of any name, anywhere, finds the runtime inside it.
TEST(RuntimePathMode, FollowsTheBundleTheExecutableIsIn)
{
    testing::TemporaryFolder root;
    for (std::string bundle : { "L.app", "with spaces/Kelvane Launcher.app" }) {
        auto executable = root.folder(bundle + "/Contents/Linux") / "Launcher";
        std::filesystem::copy_file(KELVANE_LAUNCHER_PATH, executable);
        auto result = testing::runLauncherWith({ { "--runtime-path" }, executable });
        EXPECT_EQ(result.out, (root.path() / bundle).string() + "/Contents/Resources/Kelvane-x64\n");
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
    }
    auto bare = root.path() / "Launcher";
    std::filesystem::copy_file(KELVANE_LAUNCHER_PATH, bare);
    EXPECT_EQ(testing::runLauncherWith({ { "--runtime-path" }, bare }).out, root.path().string() + "/Kelvane-x64\n");
}

TEST(RuntimePathMode, TheBuiltBundleHoldsTheRuntimeFolder)
{
    auto result = testing::runLauncher({ "--runtime-path" });
    EXPECT_EQ(result.out, std::string(KELVANE_BUNDLE_PATH) + "/Contents/Resources/Kelvane-x64\n");
    EXPECT_TRUE(std::filesystem::is_directory(KELVANE_BUNDLE_PATH "/Contents/Resources/Kelvane-x64"));
}

TEST(WindowFace, WithoutTheModuleSaysSoAndFails)
{
    testing::TemporaryFolder root;
    auto executable = root.folder("L.app/Contents/Linux") / "Launcher";
    std::filesystem::copy_file(KELVANE_LAUNCHER_PATH, executable);
    for (std::vector<std::string> words : { std::vector<std::string> {}, { "-psn_0_1" }, { "plain" } }) {
        auto result = testing::runLauncherWith({ words, executable });
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err,
            "the window module is missing: " + executable.parent_path().string() + "/libkelvane_window.so\n");
        EXPECT_EQ(result.status, 1);
    }
}

// The command-line face must start like a plain program: nothing of Qt among the libraries it needs.
TEST(Executable, NeedsNoQtLibrary)
{
    std::ifstream file(KELVANE_LAUNCHER_PATH, std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(file)), {});
    ASSERT_GT(image.size(), sizeof(Elf64_Ehdr));
    auto header = reinterpret_cast<const Elf64_Ehdr*>(image.data());
    auto sections = reinterpret_cast<const Elf64_Shdr*>(image.data() + header->e_shoff);
    std::vector<std::string> needed;
    for (int index = 0; index < header->e_shnum; ++index) {
        if (sections[index].sh_type != SHT_DYNAMIC)
            continue;
        const char* strings = image.data() + sections[sections[index].sh_link].sh_offset;
        auto entries = reinterpret_cast<const Elf64_Dyn*>(image.data() + sections[index].sh_offset);
        for (size_t entry = 0; entry < sections[index].sh_size / sizeof(Elf64_Dyn); ++entry) {
            if (entries[entry].d_tag == DT_NEEDED)
                needed.emplace_back(strings + entries[entry].d_un.d_val);
        }
    }
    ASSERT_FALSE(needed.empty());
    for (const auto& library : needed)
        EXPECT_EQ(library.find("Qt"), std::string::npos) << library;
}

} // namespace
} // namespace kelvane
