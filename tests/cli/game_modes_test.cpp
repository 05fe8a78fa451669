/*
 * Compares the standard output, error output and exit status of the launcher for the modes that
 * print a game title or the runtime's path, and for a start that needs the window module. The path
 * and module tests copy the executable into temporary folders, because its answer depends on where
 * it lies. The last two tests start nothing: dynamicLinking reads ELF files from disk, and the
 * tests check the library and symbol lists it returns.
 */
#include "run_launcher.h"
#include "temporary_folder.h"

#include <elf.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>

namespace kelvane {
namespace {

struct TitleCase {
    std::vector<std::string> words;
    std::string out;
    // GoogleTest finds this by argument-dependent lookup, so a failing case shows its arguments
    // instead of the raw bytes of the struct.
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

// Labels must match to the letter: "US 1.53" and "US 1.53: exact" give a full title, while "us
// 1.53", "RU EA:exact" without its space and "US 1.53 : exact" with one too many give the plain
// title. An unknown label is no error either; it still exits with 0.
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
        // Only Contents/Linux was made here, so the mode has to print the path without the runtime
        // folder being there.
        EXPECT_EQ(result.out, (root.path() / bundle).string() + "/Contents/Resources/Kelvane-x64\n");
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
    }
    // Outside a bundle the runtime is expected right beside the executable, with no
    // Contents/Resources in between.
    auto bare = root.path() / "Launcher";
    std::filesystem::copy_file(KELVANE_LAUNCHER_PATH, bare);
    EXPECT_EQ(testing::runLauncherWith({ { "--runtime-path" }, bare }).out, root.path().string() + "/Kelvane-x64\n");
}

TEST(RuntimePathMode, TheBuiltBundleHoldsTheRuntimeFolder)
{
    auto result = testing::runLauncher({ "--runtime-path" });
    EXPECT_EQ(result.out, std::string(KELVANE_BUNDLE_PATH) + "/Contents/Resources/Kelvane-x64\n");
    // The two parts join at compile time, so KELVANE_BUNDLE_PATH has to be a string literal.
    EXPECT_TRUE(std::filesystem::is_directory(KELVANE_BUNDLE_PATH "/Contents/Resources/Kelvane-x64"));
}

TEST(WindowFace, WithoutTheModuleSaysSoAndFails)
{
    testing::TemporaryFolder root;
    // The executable is copied alone, so no libkelvane_window.so lies beside it.
    auto executable = root.folder("L.app/Contents/Linux") / "Launcher";
    std::filesystem::copy_file(KELVANE_LAUNCHER_PATH, executable);
    // No words, a word starting with -psn and a word that names no mode all lead to the window,
    // and so to the same message.
    for (std::vector<std::string> words : { std::vector<std::string> {}, { "-psn_0_1" }, { "plain" } }) {
        auto result = testing::runLauncherWith({ words, executable });
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err,
            "the window module is missing: " + executable.parent_path().string() + "/libkelvane_window.so\n");
        EXPECT_EQ(result.status, 1);
    }
}

// What a shared object's dynamic section and symbol table say: the libraries it needs, and its symbols,
// split into those it defines and those it leaves to others.
struct DynamicLinking {
    std::vector<std::string> needed;
    std::set<std::string> defined;
    std::set<std::string> undefined;
};

// Walks the section headers of a 64-bit ELF file held in memory. A file that can't be read, or is
// no longer than the ELF header, gives empty lists, which is why the callers first assert that
// needed is not empty.
DynamicLinking dynamicLinking(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(file)), {});
    DynamicLinking linking;
    if (image.size() <= sizeof(Elf64_Ehdr))
        return linking;
    auto header = reinterpret_cast<const Elf64_Ehdr*>(image.data());
    auto sections = reinterpret_cast<const Elf64_Shdr*>(image.data() + header->e_shoff);
    for (int index = 0; index < header->e_shnum; ++index) {
        const Elf64_Shdr& section = sections[index];
        // For the dynamic section and the dynamic symbol table, sh_link is the index of the string
        // table their names are in; d_val and st_name are offsets into that table.
        const char* strings = image.data() + sections[section.sh_link].sh_offset;
        if (section.sh_type == SHT_DYNAMIC) {
            auto entries = reinterpret_cast<const Elf64_Dyn*>(image.data() + section.sh_offset);
            for (size_t entry = 0; entry < section.sh_size / sizeof(Elf64_Dyn); ++entry) {
                if (entries[entry].d_tag == DT_NEEDED)
                    linking.needed.emplace_back(strings + entries[entry].d_un.d_val);
            }
        } else if (section.sh_type == SHT_DYNSYM) {
            auto symbols = reinterpret_cast<const Elf64_Sym*>(image.data() + section.sh_offset);
            // Entry 0 of a symbol table is the reserved null symbol, so counting starts at 1.
            for (size_t entry = 1; entry < section.sh_size / sizeof(Elf64_Sym); ++entry)
                (symbols[entry].st_shndx == SHN_UNDEF ? linking.undefined : linking.defined)
                    .insert(strings + symbols[entry].st_name);
        }
    }
    return linking;
}

// The command-line face must start like a plain program: nothing of Qt among the libraries it needs.
TEST(Executable, NeedsNoQtLibrary)
{
    DynamicLinking executable = dynamicLinking(KELVANE_LAUNCHER_PATH);
    // With an empty list the loop below would pass without having checked a thing.
    ASSERT_FALSE(executable.needed.empty());
    for (const auto& library : executable.needed)
        EXPECT_EQ(library.find("Qt"), std::string::npos) << library;
}

// The window module unpacks and verifies with the executable's own libarchive and libsodium, so opening
// the window loads neither; the executable must then export every function of theirs the module calls,
// or the window would not load at all.
TEST(WindowModule, TakesArchiveAndSodiumFromTheExecutable)
{
    DynamicLinking module = dynamicLinking(KELVANE_BUNDLE_PATH "/Contents/Linux/libkelvane_window.so");
    DynamicLinking executable = dynamicLinking(KELVANE_LAUNCHER_PATH);
    ASSERT_FALSE(module.needed.empty());
    for (const auto& library : module.needed) {
        // Searching for part of the name also catches a library listed with a version suffix.
        EXPECT_EQ(library.find("libarchive"), std::string::npos) << library;
        EXPECT_EQ(library.find("libsodium"), std::string::npos) << library;
    }
    int taken = 0;
    for (const std::string& symbol : module.undefined) {
        for (const char* prefix : { "archive_", "crypto_", "randombytes_", "sodium_" }) {
            if (symbol.starts_with(prefix)) {
                ++taken;
                // The defined names come from the dynamic symbol table, so a function linked into
                // the executable but not exported is missing from them and fails here.
                EXPECT_TRUE(executable.defined.contains(symbol)) << symbol;
            }
        }
    }
    // Guards against a pass in which no symbol matched a prefix and nothing was compared.
    EXPECT_GT(taken, 0);
}

} // namespace
} // namespace kelvane
