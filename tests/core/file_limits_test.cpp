// Every reader of an outside file has a limit far above any real file of its kind. A file past it is
// taken as unreadable, never as the part of it that was read, and is never rewritten.
#include "core/game/file_types.h"
#include "core/game/install_marker.h"
#include "core/game/settings_reset.h"
#include "core/mods/mod_list.h"
#include "core/mods/mods_ini.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// A file that starts with text and is then filled with NUL bytes up to size, without using the disk.
std::filesystem::path sparseFile(
    const testing::TemporaryFolder& folder, std::string_view relative, std::string_view text, std::uintmax_t size)
{
    auto file = folder.write(relative, text);
    // Has to follow the write, and size must not be below the text's length, or the text would be
    // cut.
    std::filesystem::resize_file(file, size);
    return file;
}

std::string startOf(const std::filesystem::path& file, std::size_t size)
{
    std::ifstream in(file, std::ios::binary);
    // If the file is shorter than size, the rest stays zero bytes. Callers asking for more than
    // they expect use c_str() to stop there.
    std::string bytes(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    return bytes;
}

constexpr std::string_view modsText = "[Mods]\nEnabled=A\n";

TEST(FileLimits, ModsIniPastItsLimitListsNothingAndIsKept)
{
    testing::TemporaryFolder folder;
    auto file = sparseFile(folder, "game/KelvaneData/Mods.ini", modsText, modsIniLimit + 1);
    EXPECT_EQ(modList(folder / "game"), std::vector<Mod> {});
    // On an unexpected success value_or supplies a default Failure, so the comparison fails
    // instead of reading an empty optional.
    EXPECT_EQ(saveEnabledMods(folder / "game", { "B" }).value_or(Failure {}).reason, "File too large");
    EXPECT_EQ(std::filesystem::file_size(file), modsIniLimit + 1);
    EXPECT_EQ(startOf(file, modsText.size()), modsText);

    // One byte less and the same file is read, zero filling included, which pins the limit as
    // inclusive.
    std::filesystem::resize_file(file, modsIniLimit);
    EXPECT_EQ(modList(folder / "game"), (std::vector<Mod> { { "A", true, true } })) << "at the limit it is read";
}

TEST(FileLimits, SaveEnabledModsKeepsWhatItCannotRead)
{
    testing::TemporaryFolder folder;
    EXPECT_EQ(saveEnabledMods(folder / "game", { "A" }), std::nullopt) << "no Mods.ini and no folder yet";
    // 64 bytes is well past the 17 expected, so anything written after them would show up in the
    // comparison.
    EXPECT_EQ(startOf(modsIniURL(folder / "game"), 64).c_str(), std::string(modsText));
    // The byte E9 is an accented e in Latin-1, but followed by a line feed it is not valid UTF-8.
    auto latin1 = folder.write("game/KelvaneData/Mods.ini", "[Mods]\nEnabled=Caf\xE9\n");
    EXPECT_EQ(saveEnabledMods(folder / "game", { "B" }).value_or(Failure {}).reason, "Mods.ini is not UTF-8 text");
    EXPECT_EQ(startOf(latin1, 64).c_str(), std::string("[Mods]\nEnabled=Caf\xE9\n"));
}

TEST(FileLimits, SettingsFilesFarLargerThanTheEnginesAreNeitherCountedNorRewritten)
{
    testing::TemporaryFolder folder;
    constexpr std::string_view text = "[Engine.Input]\nJoyX=1\n";
    auto file = sparseFile(folder, "game/KelvaneData/DefUser.ini", text, 32 << 20);
    EXPECT_EQ(padRebound(folder / "game", PadLines::count), 0);
    EXPECT_EQ(padRebound(folder / "game", PadLines::remove), 0);
    // A result of 0 alone would not show that the file was left as it was, so its size and first
    // bytes are checked after the removal as well.
    EXPECT_EQ(std::filesystem::file_size(file), 32u << 20);
    EXPECT_EQ(startOf(file, text.size()), text);
}

TEST(FileLimits, AHugeMarkerIsInstalledWithoutAnEdition)
{
    testing::TemporaryFolder folder;
    sparseFile(folder, "game/.kv1-installed", "edition=US 1.53\n", 100 << 20);
    // The marker's presence is enough to count as installed; its contents matter just for the
    // edition.
    EXPECT_TRUE(isInstalled(folder / "game"));
    EXPECT_EQ(installedEdition(folder / "game"), std::nullopt);
}

TEST(FileLimits, AHugeGameIniGivesNoFileTypeTable)
{
    testing::TemporaryFolder folder;
    auto file = sparseFile(folder, "game/System/Default.ini", "[Core.System]\nPaths=../Maps/*.unr\n", 32 << 20);
    EXPECT_EQ(fileTypeTable(folder / "game"), std::nullopt);
    // Shrinking keeps the text at the start, so a table now shows that size was the reason for
    // having none before.
    std::filesystem::resize_file(file, 4096);
    EXPECT_NE(fileTypeTable(folder / "game"), std::nullopt);
}

} // namespace
} // namespace kelvane
