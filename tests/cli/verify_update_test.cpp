/*
 * Checks --verify-update from end to end: a release is made with the release tool, often altered
 * in one way, and handed to the launcher, whose verdict, status and leftovers are compared.
 * Release owns the folders, the bundle copy and the keys; a table row supplies the step that
 * prepares it and the words to pass. The order seal, package, sign matters, since each step covers
 * the result of the one before, and rows such as ChangedAfterSealing fail because something
 * changes between two steps. Separate tests cover the built bundle's seal and the tool's handling
 * of key files.
 */
#include "core/files/files.h"
#include "core/text/text.h"
#include "core/update/bundle_seal.h"
#include "modes/mode_table.h"
#include "run_launcher.h"
#include "temporary_folder.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kelvane {
namespace {

namespace fs = std::filesystem;

void overwrite(const fs::path& file, std::string_view text)
{
    // The temporary stream is closed at the end of the statement, so the bytes are written out
    // before the next tool runs. Truncating an existing file keeps its permissions.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A release made the way the project makes one: the built bundle copied, then the release tools.
struct Release {
    testing::TemporaryFolder root;
    testing::TemporaryFolder temporary; // the launcher's temporary folder, to find its work folder in
    fs::path bundle = root / "Kelvane Launcher.app";
    fs::path zip = root / "Launcher.zip";
    fs::path secret = root / "secret.key";
    std::string publicKey;

    Release()
    {
        // Links are copied as links, because the seal covers a link's target as well; following
        // them would change what was sealed.
        fs::copy(KELVANE_BUNDLE_PATH, bundle, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        auto made = tool({ "keygen", secret.string() });
        EXPECT_EQ(made.status, 0) << made.err;
        // Only the first line is the key, without its newline, because the launcher refuses a key
        // with a line break.
        publicKey = made.out.substr(0, made.out.find('\n'));
    }

    static testing::LauncherResult tool(std::vector<std::string> words)
    {
        return testing::runLauncherWith({ std::move(words), KELVANE_RELEASE_PATH });
    }
    void step(std::vector<std::string> words)
    {
        auto result = tool(words);
        EXPECT_EQ(result.status, 0) << words[0] << ": " << result.err;
    }
    void seal() { step({ "seal", bundle.string() }); }
    // The signature is made over the finished zip and lands beside it as Launcher.zip.sig, so
    // packaging again calls for signing again.
    void packageAndSign()
    {
        step({ "package", bundle.string(), zip.string() });
        step({ "sign", zip.string(), secret.string() });
    }
};

struct VerifyCase {
    const char* title;
    std::function<void(Release&)> prepare;
    // Words after the mode name, run from the release's folder; @zip, @sig and @key stand for the release's files and
    // public key.
    std::vector<std::string> words;
    std::string out; // @work stands for the one work folder the run leaves
    int status;
    friend void PrintTo(const VerifyCase& item, std::ostream* out) { *out << item.title; }
};

class VerifyUpdateMode : public ::testing::TestWithParam<VerifyCase> { };

TEST_P(VerifyUpdateMode, PrintsTheVerdict)
{
    Release release;
    GetParam().prepare(release);
    std::vector<std::string> words { "--verify-update" };
    for (std::string word : GetParam().words) {
        if (word == "@zip")
            word = release.zip.string();
        else if (word == "@sig")
            word = release.zip.string() + ".sig";
        else if (word == "@key")
            word = release.publicKey;
        words.push_back(word);
    }
    // Taken after prepare, because the NoPackage row has already removed the zip; the last check
    // compares with this, not with true.
    bool zipExisted = fs::exists(release.zip);
    // Running from the release's folder lets RelativePaths work, and a TMPDIR of its own means
    // that whatever is found there was left by this run.
    auto result = testing::runLauncherWith(
        { words, KELVANE_LAUNCHER_PATH, release.root.path(), { { "TMPDIR", release.temporary.path().string() } } });

    std::vector<fs::path> left;
    for (const auto& entry : directoryEntries(release.temporary.path()))
        left.push_back(release.temporary / entry.name);
    std::string out = GetParam().out;
    if (auto at = out.find("@work"); at != std::string::npos) {
        // left[0] is read next, so the test must stop here unless exactly one entry remains.
        ASSERT_EQ(left.size(), 1u);
        out.replace(at, 5, left[0].string());
        EXPECT_TRUE(fs::is_regular_file(left[0] / "u.zip"));
    } else {
        EXPECT_TRUE(left.empty()) << "a failed check leaves nothing behind";
    }
    EXPECT_EQ(result.out, out);
    // A refusal of the package is printed on standard output; standard error is used only for the
    // usage text with status 2.
    EXPECT_EQ(result.err, GetParam().status == 2 ? std::string(modes::usageText) : "");
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(fs::exists(release.zip), zipExisted) << "the user's package survives the check";
}

void released(Release& release) { release.packageAndSign(); }

// 0.1.0 has to be the version of the built bundle: OtherVersion asks for 0.1.1 of the same package
// and is refused.
const std::vector<std::string> standard { "@zip", "@sig", "@key", "0.1.0" };

// In KeyOfWrongLength 31 bytes and the proper 32 both take 44 characters of padded base64, since
// each starts an eleventh group of three, so only the decoded length can give the key away.
INSTANTIATE_TEST_SUITE_P(Cases, VerifyUpdateMode,
    ::testing::Values(
        // The build's own seal, untouched.
        VerifyCase { "TheBuiltBundle", released, standard, "OK @work/Kelvane Launcher.app\n", 0 },
        VerifyCase { "ChangedThenResealed",
            [](Release& r) {
                overwrite(r.bundle / "Contents/Resources/Kelvane-x64/KV1Setup", "#!/bin/sh\n");
                fs::create_symlink("Kelvane-x64/KV1Setup", r.bundle / "Contents/Resources/setup");
                r.seal();
                r.packageAndSign();
            },
            standard, "OK @work/Kelvane Launcher.app\n", 0 },
        VerifyCase { "RelativePaths", released, { "Launcher.zip", "Launcher.zip.sig", "@key", "0.1.0" },
            "OK @work/Kelvane Launcher.app\n", 0 },
        VerifyCase { "KeyOfWrongLength", released, { "@zip", "@sig", encodeBase64(std::string(31, 'k')), "0.1.0" },
            "FAIL This Launcher's update key is invalid.\n", 1 },
        VerifyCase { "NoPackage",
            [](Release& r) {
                // Signed before it is removed, so the signature file is there and the run gets
                // past the no sig or key answer.
                r.packageAndSign();
                fs::remove(r.zip);
            },
            standard, "FAIL Could not update: no temporary folder.\n", 1 },
        VerifyCase { "SignedByAnotherKey",
            [](Release& r) {
                r.packageAndSign();
                // keygen refuses to overwrite a key, so the old one goes first; r.publicKey still
                // holds the first pair's key.
                fs::remove(r.secret);
                Release::tool({ "keygen", r.secret.string() });
                r.step({ "sign", r.zip.string(), r.secret.string() });
            },
            standard, "FAIL The download is not signed by Kelvane, so it was not installed.\n", 1 },
        VerifyCase { "PackageChangedAfterSigning",
            [](Release& r) {
                r.packageAndSign();
                std::ofstream(r.zip, std::ios::app) << '\0';
            },
            standard, "FAIL The download is not signed by Kelvane, so it was not installed.\n", 1 },
        VerifyCase { "SignedButNoZip",
            [](Release& r) {
                overwrite(r.zip, "just text");
                r.step({ "sign", r.zip.string(), r.secret.string() });
            },
            standard, "FAIL The downloaded file is not an Kelvane Launcher.\n", 1 },
        VerifyCase { "BundleOneLevelDeep",
            [](Release& r) {
                fs::create_directory(r.root / "Release");
                fs::rename(r.bundle, r.root / "Release/Kelvane Launcher.app");
                // Packaging now takes the enclosing folder, which puts the app one level below
                // where it is looked for.
                r.bundle = r.root / "Release";
                r.packageAndSign();
            },
            standard, "FAIL The downloaded file is not an Kelvane Launcher.\n", 1 },
        VerifyCase { "OtherVersion", released, { "@zip", "@sig", "@key", "0.1.1" },
            "FAIL The downloaded Launcher is not version 0.1.1.\n", 1 },
        VerifyCase { "ChangedAfterSealing",
            [](Release& r) {
                auto file = r.bundle / "Contents/Info.plist";
                auto text = readFile(file).value();
                // A newline becomes a space and anything else a newline, so the byte differs in
                // either case and the file keeps its length. The file must not be empty.
                text.back() = text.back() == '\n' ? ' ' : '\n';
                overwrite(file, text);
                r.packageAndSign();
            },
            standard, "FAIL The downloaded Launcher's code signature is broken.\n", 1 },
        VerifyCase { "LinkRetargetedAfterSealing",
            [](Release& r) {
                fs::create_symlink("Linux/Launcher", r.bundle / "Contents/alias");
                r.seal();
                // Only the link's target changes after sealing, with its name and the file
                // contents as before, so the seal has to cover targets.
                fs::remove(r.bundle / "Contents/alias");
                fs::create_symlink("Info.plist", r.bundle / "Contents/alias");
                r.packageAndSign();
            },
            standard, "FAIL The downloaded Launcher's code signature is broken.\n", 1 },
        VerifyCase { "NoSignatureFile",
            [](Release& r) {
                r.step({ "package", r.bundle.string(), r.zip.string() });
            },
            standard, "FAIL no sig or key\n", 1 },
        VerifyCase { "KeyWithSpaces", released, { "@zip", "@sig", "AAAA AAAA", "0.1.0" }, "FAIL no sig or key\n", 1 },
        VerifyCase { "KeyWithLineBreak", released, { "@zip", "@sig", "AAAA\n", "0.1.0" }, "FAIL no sig or key\n", 1 },
        VerifyCase { "KeyNotBase64", released, { "@zip", "@sig", "not base64!", "0.1.0" }, "FAIL no sig or key\n", 1 },
        VerifyCase { "ThreeWords", released, { "@zip", "@sig", "@key" }, "", 2 },
        VerifyCase { "FiveWords", released, { "@zip", "@sig", "@key", "0.1.0", "more" }, "", 2 }),
    [](const auto& info) { return info.param.title; });

TEST(TheBuiltBundle, IsSealed) { EXPECT_TRUE(sealIsIntact(KELVANE_BUNDLE_PATH)); }

TEST(ReleaseTool, KeepsTheSecretKeyPrivateAndNeverOverwritesIt)
{
    testing::TemporaryFolder folder;
    auto secret = folder / "secret.key";
    auto made = testing::runLauncherWith({ { "keygen", secret.string() }, KELVANE_RELEASE_PATH });
    ASSERT_EQ(made.status, 0);
    auto publicKey = decodeBase64(made.out.substr(0, made.out.size() - 1));
    ASSERT_TRUE(publicKey);
    EXPECT_EQ(publicKey->size(), 32u);
    EXPECT_EQ(made.out.back(), '\n');
    struct stat status { };
    ASSERT_EQ(::stat(secret.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    auto before = readFile(secret);
    auto again = testing::runLauncherWith({ { "keygen", secret.string() }, KELVANE_RELEASE_PATH });
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(readFile(secret), before);

    // A damaged key file signs nothing.
    auto zip = folder.write("x.zip", "bytes");
    // The text is proper base64, so it is the 64 decoded bytes that sign has to reject.
    auto damaged = folder.write("damaged.key", encodeBase64(std::string(64, 'x')) + "\n");
    EXPECT_EQ(testing::runLauncherWith({ { "sign", zip.string(), damaged.string() }, KELVANE_RELEASE_PATH }).status, 1);
    EXPECT_FALSE(fs::exists(folder / "x.zip.sig"));
    // Status 2 marks a command line with a word too few, 1 a step that failed.
    EXPECT_EQ(testing::runLauncherWith({ { "seal" }, KELVANE_RELEASE_PATH }).status, 2);
}

} // namespace
} // namespace kelvane
