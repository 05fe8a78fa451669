/*
 * Installs the build folder with CMake into a temporary prefix, then checks the result by reading
 * files and by running the installed command. The steps build on each other: the first install is
 * checked while untouched, then a stray file breaks its seal, and a second install has to restore
 * it.
 */
#include "core/update/bundle_seal.h"
#include "run_launcher.h"
#include "temporary_folder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace kelvane {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

testing::LauncherResult install(const fs::path& prefix)
{
    return testing::runLauncherWith(
        { { "--install", KELVANE_BUILD_PATH, "--prefix", prefix.string() }, KELVANE_CMAKE_PATH });
}

// One case, so two installs never write the build folder's install manifest at the same time.
TEST(Install, PutsTheSealedBundleUnderLibAndACommandThatStartsIt)
{
    testing::TemporaryFolder root;
    // The spaces here and in the bundle's name check that the installed command copes with them in
    // its own path.
    const fs::path prefix = root / "prefix with spaces";
    const fs::path bundle = prefix / "lib" / "kelvane" / "Kelvane Launcher.app";
    auto installed = install(prefix);
    // Everything below reads the installed tree, so a failed install ends the test here and shows
    // CMake's output.
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;

    EXPECT_TRUE(sealIsIntact(bundle));
    EXPECT_EQ(currentSeal(bundle), currentSeal(KELVANE_BUNDLE_PATH));
    EXPECT_EQ(fs::directory_iterator(prefix / "lib" / "kelvane")->path(), bundle) << "one folder, the bundle";
    for (const char* file : { "share/applications/org.kelvane.launcher.desktop",
             "share/icons/hicolor/scalable/apps/org.kelvane.launcher.svg",
             "share/metainfo/org.kelvane.launcher.metainfo.xml" }) {
        // The packaging folder is flat, so only the last part is kept:
        // share/applications/org.kelvane.launcher.desktop is compared with
        // packaging/org.kelvane.launcher.desktop.
        std::string name = fs::path(file).filename().string();
        EXPECT_EQ(readAll(prefix / file), readAll(fs::path(KELVANE_SOURCE_PATH) / "packaging" / name)) << file;
    }

    const fs::path command = prefix / "bin" / "kelvane-launcher";
    auto title = testing::runLauncherWith({ { "--game-title" }, command });
    EXPECT_EQ(title.out, "Tamsin Vale\n");
    EXPECT_EQ(title.status, 0);
    // It runs from the installed bundle, not the build's.
    auto runtime = testing::runLauncherWith({ { "--runtime-path" }, command });
    EXPECT_EQ(runtime.out, (bundle / "Contents" / "Resources" / "Kelvane-x64").string() + "\n");

    // Installing again over a bundle that gained a file leaves the new bundle alone, still sealed.
    root.write("prefix with spaces/lib/kelvane/Kelvane Launcher.app/Contents/Resources/stale", "from before");
    // Proves that the extra file does break the seal; without this, the intact seal after the
    // second install would not show that the file was removed.
    ASSERT_FALSE(sealIsIntact(bundle));
    installed = install(prefix);
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
    EXPECT_TRUE(sealIsIntact(bundle));
    EXPECT_EQ(testing::runLauncherWith({ { "--game-title" }, command }).out, "Tamsin Vale\n");
}

} // namespace
} // namespace kelvane
