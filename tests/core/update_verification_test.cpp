/*
 * Runs verifiedApp on packages built for each case. It takes a zip, a Base64 signature, a public
 * key and the version wanted, and gives either the path of the unpacked bundle or an UpdateError
 * with a text for the user. The fixture builds the zip, signs it with a key pair of its own and
 * lists the work folders left over. A success keeps one work folder with the bundle and the
 * package in it, a refusal keeps none. Which text comes back shows which check stopped the update,
 * so the tests compare it whole.
 */
#include "core/files/files.h"
#include "core/text/lines.h"
#include "core/text/text.h"
#include "core/update/update_verification.h"
#include "temporary_folder.h"
#include "test_package.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sodium.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kelvane {
namespace {

using testing::ZipEntry;

// The space in the name is part of the test: it runs through every path of the usual package.
const std::string bundle = "Kelvane Launcher.app";
// One text stands for many causes, from a broken zip to a wrong identifier; version and seal have
// texts of their own.
const std::string notALauncher = "The downloaded file is not an Kelvane Launcher.";
const std::string notSigned = "The download is not signed by Kelvane, so it was not installed.";

// Every case runs with a temporary folder of its own, so what a call leaves behind (or writes beside its
// work folder) can be seen; the package itself lives elsewhere.
class UpdateVerification : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied into a string, as the pointer from getenv may no longer be valid after setenv.
        // nullopt keeps "not set" apart from "set to nothing".
        const char* previous = std::getenv("TMPDIR");
        m_previousTemporary = previous ? std::optional<std::string>(previous) : std::nullopt;
        ::setenv("TMPDIR", m_temporary.path().c_str(), 1);
    }
    // The environment belongs to the whole process, so later tests would otherwise get a temporary
    // folder that is already deleted. This runs before the members are destroyed.
    void TearDown() override
    {
        if (m_previousTemporary)
            ::setenv("TMPDIR", m_previousTemporary->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    // The name is the same for each call, so a test has one such package at a time; the test with
    // several calls side by side writes names of its own.
    std::filesystem::path package(const std::vector<ZipEntry>& entries)
    {
        auto zip = m_files / "update.zip";
        testing::writeZip(zip, entries);
        return zip;
    }

    std::vector<std::string> workFolders() const
    {
        std::vector<std::string> names;
        // Finds leftovers by the start of their name. Entries with another name escape this list,
        // which is why the hostile packages also check that the folder is empty.
        for (const auto& entry : directoryEntries(m_temporary.path())) {
            if (entry.name.starts_with("kelvane-launcher-"))
                names.push_back(entry.name);
        }
        return names;
    }

    VerifiedApp verify(const std::filesystem::path& zip, const std::string& version = "2.2.1")
    {
        // Signs whatever the file holds at this moment, so even a hostile package gets past the
        // signature and reaches the later checks. The line feed added to the signature has to be
        // tolerated.
        return verifiedApp(zip, testing::signatureOf(zip, m_key) + "\n", m_key.publicKey, version);
    }

    testing::TemporaryFolder m_temporary;
    testing::TemporaryFolder m_files;
    // A new pair for each test, so no signature can be written down as a constant.
    testing::KeyPair m_key = testing::newKeyPair();
    std::optional<std::string> m_previousTemporary;
};

std::string failureText(const VerifiedApp& result)
{
    // A success becomes a text as well, so a comparison with an expected failure fails readably
    // instead of throwing from std::get.
    auto* failure = std::get_if<UpdateError>(&result);
    return failure ? failure->text : "success: " + std::get<std::filesystem::path>(result).string();
}

TEST_F(UpdateVerification, GivesTheBundleInsideItsWorkFolder)
{
    // The extras are a program with the set-user-ID bit, 04755, and a link that stays inside the
    // bundle: things a good package may hold and that must not get it refused.
    auto zip = package(testing::bundleEntries(bundle, testing::infoPlist("2.2.1"),
        { { bundle + "/Contents/Linux/helper", "x", ZipEntry::Type::File, 04755 },
            { bundle + "/Contents/alias", "Linux/Launcher", ZipEntry::Type::Link } }));
    auto result = verify(zip);
    // ASSERT, since std::get below would throw when the variant holds an error.
    ASSERT_TRUE(std::holds_alternative<std::filesystem::path>(result)) << failureText(result);
    auto app = std::get<std::filesystem::path>(result);

    auto folders = workFolders();
    ASSERT_EQ(folders.size(), 1u);
    // The prefix and a random UUID in capitals: the third group starts with the version digit 4,
    // the fourth with 8, 9, A or B.
    EXPECT_TRUE(std::regex_match(
        folders[0], std::regex("kelvane-launcher-[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << folders[0];
    auto work = m_temporary.path() / folders[0];
    EXPECT_EQ(app, work / bundle);
    EXPECT_TRUE(std::filesystem::is_regular_file(work / "u.zip"));
    EXPECT_FALSE(std::filesystem::exists(zip)) << "the package is moved, not copied";

    // Permissions and links survive unpacking; set-user-ID does not.
    struct stat status { };
    ASSERT_EQ(::stat((app / "Contents/Linux/Launcher").c_str(), &status), 0);
    // The mask 07777 includes the set-user-ID, set-group-ID and sticky bits, so the helper's 04755
    // has to arrive as 0755 and not merely look right in the lower nine bits.
    EXPECT_EQ(status.st_mode & 07777, 0755u);
    ASSERT_EQ(::stat((app / "Contents/Linux/helper").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0755u);
    EXPECT_EQ(std::filesystem::read_symlink(app / "Contents/alias"), "Linux/Launcher");
    EXPECT_EQ(::stat(work.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u) << "nobody else may swap what was checked";
}

// The update runs the check on a worker thread; calls side by side must neither meet nor move the
// process's current folder.
TEST_F(UpdateVerification, CallsSideBySideNeverShareAWorkFolder)
{
    // Taken before the threads start and compared at the end; the current folder is shared by all
    // threads of a process.
    auto current = std::filesystem::current_path();
    std::vector<std::filesystem::path> zips;
    for (int index = 0; index < 4; ++index) {
        zips.push_back(m_files / ("update" + std::to_string(index) + ".zip"));
        testing::writeZip(zips.back(), testing::bundleEntries(bundle, testing::infoPlist("2.2.1")));
    }
    // Sized up front, so each thread writes an element of its own and nothing moves: no lock is
    // needed.
    std::vector<VerifiedApp> results(zips.size());
    std::vector<std::thread> threads;
    // index is captured by value, because the loop goes on changing it while the threads run.
    for (size_t index = 0; index < zips.size(); ++index)
        threads.emplace_back([&, index] { results[index] = verify(zips[index]); });
    // The results may be read once the threads have ended, not before.
    for (auto& thread : threads)
        thread.join();
    // A set drops equal paths, so its size matches the number of packages just when no two calls
    // gave the same bundle.
    std::set<std::filesystem::path> apps;
    for (const auto& result : results) {
        ASSERT_TRUE(std::holds_alternative<std::filesystem::path>(result)) << failureText(result);
        apps.insert(std::get<std::filesystem::path>(result));
    }
    EXPECT_EQ(apps.size(), zips.size());
    EXPECT_EQ(workFolders().size(), zips.size());
    EXPECT_EQ(std::filesystem::current_path(), current);
}

TEST_F(UpdateVerification, TakesTheFirstBundleTheListingGives)
{
    // Both bundles are good, so the result depends on nothing but which of them is chosen.
    auto entries = testing::bundleEntries("A.app", testing::infoPlist("2.2.1"));
    auto second = testing::bundleEntries("B.app", testing::infoPlist("2.2.1"));
    entries.insert(entries.end(), second.begin(), second.end());
    auto result = verify(package(entries));
    ASSERT_TRUE(std::holds_alternative<std::filesystem::path>(result)) << failureText(result);
    auto work = std::get<std::filesystem::path>(result).parent_path();
    // The expected name comes from the same listing of the folder, not from the order in the zip:
    // a file system may list B.app before A.app.
    std::string first;
    for (const auto& entry : directoryEntries(work)) {
        if (entry.name.ends_with(".app")) {
            first = entry.name;
            break;
        }
    }
    EXPECT_EQ(std::get<std::filesystem::path>(result), work / first);
}

struct KeyCase {
    const char* title;
    // Raw bytes, not text: the length counts, and a zero byte does not end it.
    std::string key;
};

// UpdateVerification is already a test class, so just the parameter interface is added;
// TestWithParam would bring in a second ::testing::Test.
class RejectedKeys : public UpdateVerification, public ::testing::WithParamInterface<KeyCase> { };

TEST_P(RejectedKeys, LeaveThePackageAndCreateNothing)
{
    auto zip = package(testing::bundleEntries(bundle, testing::infoPlist("2.2.1")));
    // The signature is right for the package and made with the fixture's key, so the key passed in
    // is the one thing that can be refused.
    auto result = verifiedApp(zip, testing::signatureOf(zip, m_key), GetParam().key, "2.2.1");
    EXPECT_EQ(failureText(result), "This Launcher's update key is invalid.");
    EXPECT_TRUE(std::filesystem::exists(zip));
    EXPECT_TRUE(workFolders().empty());
}

// A key has 32 bytes. 31, 33 and 64 miss that length on either side; the cases with 32 bytes get
// past a check of the length and have to be refused for what they hold.
INSTANTIATE_TEST_SUITE_P(Cases, RejectedKeys,
    ::testing::Values(KeyCase { "Empty", "" }, KeyCase { "Bytes31", std::string(31, '\x11') },
        KeyCase { "Bytes33", std::string(33, '\x11') }, KeyCase { "Bytes64", std::string(64, '\x11') },
        // A point of small order: every signature would check against it.
        KeyCase { "SmallOrder", std::string(32, '\0') }, KeyCase { "NotAPoint", std::string(32, '\xff') }),
    [](const auto& info) { return info.param.title; });

TEST_F(UpdateVerification, WithoutATemporaryFolderSaysSo)
{
    auto zip = package(testing::bundleEntries(bundle, testing::infoPlist("2.2.1")));
    auto signature = testing::signatureOf(zip, m_key);
    // A file where a folder should be: the path exists, yet nothing can be created below it.
    auto notAFolder = m_files.write("plain-file", "");
    ::setenv("TMPDIR", notAFolder.c_str(), 1);
    // Both the key and the temporary folder are bad here, and the text shows that the key is
    // checked first.
    EXPECT_EQ(failureText(verifiedApp(zip, signature, std::string(31, 'k'), "2.2.1")),
        "This Launcher's update key is invalid.");
    EXPECT_EQ(
        failureText(verifiedApp(zip, signature, m_key.publicKey, "2.2.1")), "Could not update: no temporary folder.");
    EXPECT_TRUE(std::filesystem::exists(zip));
    ::setenv("TMPDIR", m_temporary.path().c_str(), 1);
    // The folder can be used again but the package is missing. The caller gets the same text, and
    // no empty work folder may remain.
    EXPECT_EQ(failureText(verifiedApp(m_files / "missing.zip", signature, m_key.publicKey, "2.2.1")),
        "Could not update: no temporary folder.");
    EXPECT_TRUE(workFolders().empty());
}

struct SignatureCase {
    const char* title;
    // A function rather than a string, because the good signature exists only once the fixture has
    // made its key and the package. It gets both and may bend the one or sign the other anew.
    std::function<std::string(const std::string& good, const std::filesystem::path& zip)> signature;
    bool accepted;
};

class Signatures : public UpdateVerification, public ::testing::WithParamInterface<SignatureCase> { };

TEST_P(Signatures, AreCheckedOverThePackage)
{
    auto zip = package(testing::bundleEntries(bundle, testing::infoPlist("2.2.1")));
    auto result
        = verifiedApp(zip, GetParam().signature(testing::signatureOf(zip, m_key), zip), m_key.publicKey, "2.2.1");
    if (GetParam().accepted) {
        EXPECT_TRUE(std::holds_alternative<std::filesystem::path>(result)) << failureText(result);
    } else {
        // Unreadable text, a wrong length and another key all give the same answer.
        EXPECT_EQ(failureText(result), notSigned);
        EXPECT_TRUE(workFolders().empty());
    }
}

// White space around the signature is dropped, Unicode spaces included, but a break inside it is
// an error. "-" belongs to the URL variant of Base64 and is refused. Bytes65 decodes well and is
// one byte longer than a signature, and ten megabytes of letters must end in an ordinary refusal.
INSTANTIATE_TEST_SUITE_P(Cases, Signatures,
    ::testing::Values(SignatureCase { "Exact", [](auto good, auto) { return good; }, true },
        SignatureCase {
            "SpacesAndLineBreaksAround", [](auto good, auto) { return " \t\r\n" + good + "\r\n \n"; }, true },
        SignatureCase { "UnicodeSpaceAfter", [](auto good, auto) { return good + "\u00a0\u2028"; }, true },
        SignatureCase {
            "LineBreakInside", [](auto good, auto) { return good.substr(0, 40) + "\n" + good.substr(40); }, false },
        SignatureCase { "Empty", [](auto, auto) { return std::string(); }, false },
        SignatureCase { "NotUtf8After", [](auto good, auto) { return good + "\xff"; }, false },
        SignatureCase { "OtherAlphabet", [](auto good, auto) { return "-" + good.substr(1); }, false },
        SignatureCase { "Bytes65", [](auto, auto) { return encodeBase64(std::string(65, '\x01')); }, false },
        SignatureCase { "TenMegabytes", [](auto, auto) { return std::string(10 << 20, 'A'); }, false },
        SignatureCase {
            "OtherKey", [](auto, auto zip) { return testing::signatureOf(zip, testing::newKeyPair()); }, false }),
    [](const auto& info) { return info.param.title; });

TEST_F(UpdateVerification, ASignatureOverAnotherFileIsRefused)
{
    auto zip = package(testing::bundleEntries(bundle, testing::infoPlist("2.2.1")));
    // The same package with one byte added, signed with the right key: the signature is good, but
    // for other contents.
    auto other = m_files.write("other.zip", readFile(zip).value() + "x");
    EXPECT_EQ(failureText(verifiedApp(zip, testing::signatureOf(other, m_key), m_key.publicKey, "2.2.1")), notSigned);
    EXPECT_TRUE(workFolders().empty());
}

// Packages that are signed correctly but are no zip, or not a whole one.
TEST_F(UpdateVerification, SignedPackagesThatAreNoZipAreRefused)
{
    auto good = package(testing::bundleEntries(bundle, testing::infoPlist("2.2.1")));
    std::string bytes = readFile(good).value();
    // Nothing at all, the first half, a beginning that looks like a zip with nothing behind it,
    // and bytes without any structure. A zip keeps its directory at the end, so the first half has
    // lost it.
    for (const std::string& contents : { std::string(), bytes.substr(0, bytes.size() / 2),
             std::string("PK\x03\x04 not really"), std::string(5000, '\x5a') }) {
        auto zip = m_files.write("bad.zip", contents);
        EXPECT_EQ(failureText(verify(zip)), notALauncher) << contents.size();
        EXPECT_TRUE(workFolders().empty());
    }
}

// Two gigabytes, sparse: the signature check must walk the whole file without copying it into memory.
TEST_F(UpdateVerification, AHugePackageWithAWrongSignatureIsRefused)
{
    auto zip = m_files / "huge.zip";
    int file = ::open(zip.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(file, 0);
    // Stretches the file without writing data, so it takes up hardly any disk. The size is
    // 2147483648, one more than a signed 32-bit number can hold.
    ASSERT_EQ(::ftruncate(file, off_t(2) << 30), 0);
    ::close(file);
    // A well-formed signature by the right key, so the refusal has to come from comparing it with
    // the contents of the huge file.
    auto small = m_files.write("small", "x");
    EXPECT_EQ(failureText(verifiedApp(zip, testing::signatureOf(small, m_key), m_key.publicKey, "2.2.1")), notSigned);
    EXPECT_TRUE(workFolders().empty());
}

std::string repeated(std::string_view text, int times)
{
    std::string result;
    for (int index = 0; index < times; ++index)
        result += text;
    return result;
}

// Extras handed in here are part of the bundle when its seal is made. Entries pushed onto the
// returned list afterwards are unknown to the seal, which FileAddedAfterSealing makes use of.
std::vector<ZipEntry> withBundle(std::vector<ZipEntry> extra, std::string info = testing::infoPlist("2.2.1"))
{
    return testing::bundleEntries(bundle, info, extra);
}

TEST_F(UpdateVerification, NoEntryReplacesThePackage)
{
    // The package itself lies in the work folder as u.zip, so this entry would land on top of it
    // when unpacked.
    auto zip = package(withBundle({ { "u.zip", "not what was checked" } }));
    // Read before verify, which moves the package away.
    auto bytes = readFile(zip);
    auto result = verify(zip);
    ASSERT_TRUE(std::holds_alternative<std::filesystem::path>(result)) << failureText(result);
    EXPECT_EQ(readFile(std::get<std::filesystem::path>(result).parent_path() / "u.zip"), bytes);
}

// Info.plist is a link through a chain that ends in a good information dictionary outside the package.
TEST_F(UpdateVerification, InfoPlistIsNeverReadThroughALinkLeadingOut)
{
    // Has the right identifier and version, so following the link would get past those checks; the
    // test would notice.
    auto outside = m_files.write("outside/Info.plist", testing::infoPlist("2.2.1"));
    std::string up;
    for (int index = 0; index < 7; ++index)
        up += "../";
    // The link to info starts four folders deep, in Resources/x. Read as text, "l/l/l" goes three
    // down and "../" seven up: 4 + 3 - 7 = 0, still the work folder. Followed for real, each l
    // leads one up, from x to the bundle folder, and the seven steps then leave the work folder
    // far behind.
    auto entries = withBundle({ { bundle + "/Contents/Info.plist", "Resources/x/info", ZipEntry::Type::Link },
        { bundle + "/Contents/l", "..", ZipEntry::Type::Link },
        { bundle + "/Contents/Resources/l", "..", ZipEntry::Type::Link },
        { bundle + "/Contents/Resources/x/l", "..", ZipEntry::Type::Link },
        { bundle + "/Contents/Resources/x/info", "l/l/l/" + up + outside.relative_path().string(),
            ZipEntry::Type::Link } });
    entries.erase(entries.begin()); // the Info.plist file, which the link replaces in the seal
    EXPECT_EQ(failureText(verify(package(entries))), notALauncher);
    EXPECT_TRUE(workFolders().empty());
}

struct ContentCase {
    const char* title;
    std::vector<ZipEntry> entries;
    std::string text;
};

class HostileContents : public UpdateVerification, public ::testing::WithParamInterface<ContentCase> { };

// Names containing "@T" stand for the temporary folder the work folder sits in.
TEST_P(HostileContents, AreRefusedWithoutWritingOutside)
{
    // A copy, as the parameter is const and the temporary folder is known only while the test
    // runs.
    auto entries = GetParam().entries;
    for (auto& entry : entries) {
        // A link keeps its target in contents, so the placeholder has to be replaced there as well
        // as in the path.
        for (std::string* text : { &entry.path, &entry.contents }) {
            if (auto at = text->find("@T"); at != std::string::npos)
                text->replace(at, 2, m_temporary.path().string());
        }
    }
    auto result = verify(package(entries));
    EXPECT_EQ(failureText(result), GetParam().text);
    EXPECT_TRUE(workFolders().empty());
    // The work folder lies directly in this one, so an entry "../canary" that was really written
    // would appear here.
    EXPECT_FALSE(std::filesystem::exists(m_temporary / "canary"));
    EXPECT_FALSE(std::filesystem::exists(m_files / "canary"));
    // Stricter than workFolders(): no entry of any name may remain.
    EXPECT_TRUE(directoryEntries(m_temporary.path()).empty());
}

// Identifier and version are right, so a case built with it is refused for another reason.
const std::string good = testing::infoPlist("2.2.1");

// DeepLinkOut sits three folders deep, so its fourth ".." leaves the work folder.
// LinkThenWriteThroughIt never leaves the bundle and is refused all the same, because an entry
// would be written through a link. DeclaringMoreThanAGigabyte has no contents; the size it states,
// 1073741824 + 1, is enough. The text about the seal appears where unpacking, identity and version
// have passed, so those packages have to be right in everything else.
INSTANTIATE_TEST_SUITE_P(Cases, HostileContents,
    ::testing::Values(ContentCase { "DotDot", withBundle({ { "../canary", "x" } }), notALauncher },
        ContentCase { "DotDotInside", withBundle({ { bundle + "/../../canary", "x" } }), notALauncher },
        ContentCase { "AbsolutePath", withBundle({ { "@T/canary", "x" } }), notALauncher },
        ContentCase { "AbsoluteLinkThenThrough",
            withBundle(
                { { bundle + "/Contents/out", "@T", ZipEntry::Type::Link }, { bundle + "/Contents/out/canary", "x" } }),
            notALauncher },
        ContentCase { "RelativeLinkOut", withBundle({ { "up", "..", ZipEntry::Type::Link }, { "up/canary", "x" } }),
            notALauncher },
        ContentCase { "DeepLinkOut",
            withBundle({ { bundle + "/Contents/Resources/x", "../../../../canary", ZipEntry::Type::Link } }),
            notALauncher },
        ContentCase { "LinkThenWriteThroughIt",
            withBundle({ { bundle + "/Contents/Resources/in", "../Linux", ZipEntry::Type::Link },
                { bundle + "/Contents/Resources/in/Launcher", "replaced" } }),
            notALauncher },
        // Each "l" leads one folder up while its text goes one down, so the chain reads as staying inside.
        ContentCase { "ChainOfLinksLeadingOut",
            withBundle({ { bundle + "/Contents/l", "..", ZipEntry::Type::Link },
                { bundle + "/Contents/Resources/l", "..", ZipEntry::Type::Link },
                { bundle + "/Contents/Resources/x/l", "..", ZipEntry::Type::Link },
                { bundle + "/Contents/Resources/x/passwd", "l/l/l/../../../../../../../etc/passwd",
                    ZipEntry::Type::Link } }),
            notALauncher },
        // The last of two entries would win, and the seal is made over what wins.
        ContentCase { "TwoEntriesForOneFile",
            withBundle({ { bundle + "/Contents/Info.plist", testing::infoPlist("2.2.1") } }, testing::infoPlist("2.2.0")),
            notALauncher },
        ContentCase { "DeclaringMoreThanAGigabyte",
            withBundle({ { "padding", "", ZipEntry::Type::File, 0644, (std::uint64_t(1) << 30) + 1 } }), notALauncher },
        ContentCase { "InfoPlistOpening1000000Arrays",
            withBundle({}, "<?xml version=\"1.0\"?><plist version=\"1.0\">" + repeated("<array>", 1000000)),
            notALauncher },
        ContentCase { "SealNesting200000Arrays",
            [] {
                auto entries = withBundle({});
                // The seal is the last entry of the list, so its contents are replaced and the
                // rest stays good. The arrays are closed again: the depth of 200000 is the
                // difficulty, not a missing end, and it must lead to a refusal rather than a
                // crash.
                entries.back().contents = "<?xml version=\"1.0\"?><plist version=\"1.0\">" + repeated("<array>", 200000)
                    + repeated("</array>", 200000) + "</plist>";
                return entries;
            }(),
            "The downloaded Launcher's code signature is broken." },
        ContentCase { "CharacterDevice",
            withBundle({ { bundle + "/Contents/null", "", ZipEntry::Type::CharacterDevice } }), notALauncher },
        // The zip reader takes a fifo entry for an empty file, which the seal does not know.
        ContentCase { "Fifo", withBundle({ { bundle + "/Contents/pipe", "", ZipEntry::Type::Fifo } }),
            "The downloaded Launcher's code signature is broken." },
        ContentCase { "BundleOneLevelDeep", testing::bundleEntries("Release/" + bundle, good), notALauncher },
        ContentCase { "NoBundle", { { "readme.txt", "hello" } }, notALauncher },
        ContentCase { "AppIsAFile", { { "Kelvane.app", "not a folder" } }, notALauncher },
        ContentCase { "UpperCaseExtension", testing::bundleEntries("Kelvane Launcher.App", good), notALauncher },
        ContentCase { "NoInfoPlist", { { bundle + "/Contents/Linux/Launcher", "x" } }, notALauncher },
        ContentCase { "InfoPlistNotADictionary",
            withBundle({},
                "<?xml version=\"1.0\"?><plist "
                "version=\"1.0\"><array><string>org.kelvane.launcher</string></array></plist>"),
            notALauncher },
        ContentCase { "InfoPlistGarbage", withBundle({}, "garbage"), notALauncher },
        ContentCase { "IdentifierNotAString",
            withBundle({},
                testing::infoPlistWith("<key>CFBundleIdentifier</key><integer>1</integer><key>KelvaneVersion</"
                                       "key><string>2.2.1</string>")),
            notALauncher },
        ContentCase { "OtherIdentifier",
            withBundle({},
                testing::infoPlistWith("<key>CFBundleIdentifier</key><string>org.kelvane.other</"
                                       "string><key>KelvaneVersion</key><string>2.2.1</string>")),
            notALauncher },
        ContentCase { "IdentifierCase",
            withBundle({},
                testing::infoPlistWith("<key>CFBundleIdentifier</key><string>org.Kelvane.launcher</"
                                       "string><key>KelvaneVersion</key><string>2.2.1</string>")),
            notALauncher },
        ContentCase { "OlderVersion", withBundle({}, testing::infoPlist("2.2.0")),
            "The downloaded Launcher is not version 2.2.1." },
        ContentCase { "VersionNotAString",
            withBundle({},
                testing::infoPlistWith("<key>CFBundleIdentifier</key><string>org.kelvane.launcher</"
                                       "string><key>KelvaneVersion</key><real>2.2</real>")),
            "The downloaded Launcher is not version 2.2.1." },
        ContentCase { "NoVersion",
            withBundle(
                {}, testing::infoPlistWith("<key>CFBundleIdentifier</key><string>org.kelvane.launcher</string>")),
            "The downloaded Launcher is not version 2.2.1." },
        ContentCase { "FileAddedAfterSealing",
            [] {
                auto entries = withBundle({});
                // The seal was made by withBundle, so this file is in the bundle but not in the
                // seal; everything the seal does list is still right.
                entries.push_back({ bundle + "/Contents/Linux/extra", "x" });
                return entries;
            }(),
            "The downloaded Launcher's code signature is broken." },
        ContentCase { "NoSeal", { { bundle + "/Contents/Info.plist", good } },
            "The downloaded Launcher's code signature is broken." },
        // Where several checks would fail, the first in order decides: identity, then version, then seal.
        ContentCase { "OtherIdentifierAndVersion",
            withBundle({},
                testing::infoPlistWith("<key>CFBundleIdentifier</key><string>org.kelvane.other</"
                                       "string><key>KelvaneVersion</key><string>2.2.0</string>")),
            notALauncher },
        ContentCase { "OtherVersionAndBrokenSeal",
            [] {
                // Wrong in both ways at once: the older version sits under a proper seal, and the
                // file added next breaks that seal. The version text has to win.
                auto entries = withBundle({}, testing::infoPlist("2.2.0"));
                entries.push_back({ bundle + "/Contents/Linux/extra", "x" });
                return entries;
            }(),
            "The downloaded Launcher is not version 2.2.1." }),
    [](const auto& info) { return info.param.title; });

} // namespace
} // namespace kelvane
