#include "core/files/files.h"
#include "core/update/bundle_seal.h"
#include "folder_listing.h"
#include "run_launcher.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>
#include <sstream>

namespace kelvane {
namespace {

namespace fs = std::filesystem;

testing::LauncherResult tool(const char* program, std::vector<std::string> words)
{
    return testing::runLauncherWith({ std::move(words), fs::path("/usr/bin") / program });
}

std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        found.push_back(word);
    return found;
}

// The package holds what a system-wide install puts in place and nothing else, root's, with the bundle
// exactly as built and sealed, and the command it installs starts the bundle beside it.
TEST(UnpackedPackage, HoldsTheSealedBundleTheCommandAndTheDesktopFiles)
{
    testing::TemporaryFolder root;
    auto unpacked = tool("dpkg-deb", { "-x", KELVANE_DEB_PATH, root.path().string() });
    ASSERT_EQ(unpacked.status, 0) << unpacked.err;

    const std::string bundleFolder = "usr/lib/kelvane/Kelvane Launcher.app/";
    std::vector<std::string> expected = { "usr/", "usr/bin/", "usr/bin/kelvane-launcher", "usr/lib/",
        "usr/lib/kelvane/", bundleFolder, "usr/share/", "usr/share/applications/",
        "usr/share/applications/org.kelvane.launcher.desktop", "usr/share/doc/", "usr/share/doc/kelvane-launcher/",
        "usr/share/doc/kelvane-launcher/changelog.gz", "usr/share/doc/kelvane-launcher/copyright", "usr/share/icons/",
        "usr/share/icons/hicolor/", "usr/share/icons/hicolor/scalable/", "usr/share/icons/hicolor/scalable/apps/",
        "usr/share/icons/hicolor/scalable/apps/org.kelvane.launcher.svg", "usr/share/metainfo/",
        "usr/share/metainfo/org.kelvane.launcher.metainfo.xml" };
    for (const std::string& path : testing::tree(KELVANE_BUNDLE_PATH))
        expected.push_back(bundleFolder + path);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(testing::tree(root.path()), expected);

    // dpkg-deb -c lists "mode owner/group size date time path"; every entry is root's.
    auto listing = tool("dpkg-deb", { "-c", KELVANE_DEB_PATH });
    std::istringstream lines(listing.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(words(line).at(1), "root/root") << line;

    const fs::path bundle = root / bundleFolder;
    EXPECT_TRUE(sealIsIntact(bundle));
    EXPECT_EQ(currentSeal(bundle), currentSeal(KELVANE_BUNDLE_PATH));
    const fs::path command = root / "usr/bin/kelvane-launcher";
    EXPECT_EQ(fs::read_symlink(command), "../lib/kelvane/Kelvane Launcher.app/Contents/Linux/Launcher");
    auto title = testing::runLauncherWith({ { "--game-title" }, command });
    EXPECT_EQ(title.out, "Tamsin Vale\n");
    EXPECT_EQ(title.status, 0);
    auto runtime = testing::runLauncherWith({ { "--runtime-path" }, command });
    EXPECT_EQ(runtime.out, (bundle / "Contents/Resources/Kelvane-x64").lexically_normal().string() + "\n");
}

// The fields apt and the software centres read, the dependencies among them as computed from what the
// bundle links and the QML modules its window imports; the copyright and the changelog as Debian has them.
TEST(UnpackedPackage, DescribesItselfAsDebianExpects)
{
    auto fields = tool("dpkg-deb", { "-f", KELVANE_DEB_PATH, "Package", "Version", "Architecture" });
    EXPECT_EQ(fields.out,
        "Package: kelvane-launcher\nVersion: " KELVANE_DEB_VERSION "\nArchitecture: " KELVANE_DEB_ARCHITECTURE "\n");
    std::string depends = tool("dpkg-deb", { "-f", KELVANE_DEB_PATH, "Depends" }).out;
    for (const char* package : { "libc6 (>= ", "libqt6quick6 (>= ", "libplist3 (>= ", "qml6-module-qtquick-templates",
             "qml6-module-qtquick-layouts", "qml6-module-qtquick-shapes" })
        EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;
    // The window draws its controls on Qt Quick's templates; Qt Quick Controls and its styles stay off.
    EXPECT_EQ(depends.find("qml6-module-qtquick-controls"), std::string::npos) << depends;
    // Every dependency names a package this machine knows, as the library or module came from it.
    std::istringstream entries(depends);
    for (std::string entry; std::getline(entries, entry, ',');) {
        std::string name = words(entry).at(0);
        EXPECT_EQ(tool("dpkg-query", { "-W", name }).status, 0) << name;
    }

    testing::TemporaryFolder root;
    ASSERT_EQ(tool("dpkg-deb", { "-x", KELVANE_DEB_PATH, root.path().string() }).status, 0);
    const fs::path doc = root / "usr/share/doc/kelvane-launcher";
    std::string copyright = readFile(doc / "copyright").value_or("");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
    EXPECT_NE(copyright.find("\nLicense: Expat\n Permission is hereby granted"), std::string::npos) << copyright;
    // The symbol font is cut from the icon font, whose licence goes with every copy, the bundle's too.
    EXPECT_NE(copyright.find("\nFiles: usr/lib/kelvane/*/Contents/Resources/fonts/*\n"), std::string::npos)
        << copyright;
    std::string fontLicence
        = readFile(root / "usr/lib/kelvane/Kelvane Launcher.app/Contents/Resources/fonts/LICENSE.txt").value_or("");
    EXPECT_NE(fontLicence.find("Material Icons"), std::string::npos) << fontLicence;
    EXPECT_NE(fontLicence.find("Apache License\n                           Version 2.0"), std::string::npos);
    auto changelog = tool("gzip", { "-dc", (doc / "changelog.gz").string() });
    EXPECT_EQ(changelog.out.rfind("kelvane-launcher (" KELVANE_DEB_VERSION ") unstable; urgency=medium\n\n  * ", 0), 0u)
        << changelog.out;
    EXPECT_NE(changelog.out.find("\n -- The Kelvane Launcher developers <dev@kelvane.org>  "), std::string::npos);
}

} // namespace
} // namespace kelvane
