/*
 * Records what a bundle holds under Contents and checks the bundle against that record later.
 * contentsItems walks the tree into a list of items and hashFiles gives the file items their
 * digests; currentSeal turns these into a Seal, which writeSeal stores as sealText. sealIsIntact
 * goes the other way: it reads the record with parseSeal, walks the tree again, and compares
 * names, kinds and link targets before hashFiles compares contents.
 */
#include "core/update/bundle_seal.h"

#include "core/files/files.h"
#include "core/files/property_list.h"
#include "core/text/text.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <plist/plist.h>
#include <sodium.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kelvane {

namespace {

// One thing to seal. relative is the key in the Seal, with "/" between folders, and path is what
// gets opened.
struct Item {
    std::string relative;
    std::filesystem::path path;
    SealEntry entry; // the digest is filled in only when hashed
};

// A property list stores names as XML text, which cannot carry control characters or broken UTF-8.
bool isSealableName(std::string_view name)
{
    return isValidUtf8(name) && std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
}

// Every regular file and link under Contents, never following a link. Nothing when anything else is
// found or a folder cannot be listed.
std::optional<std::vector<Item>> contentsItems(const std::filesystem::path& bundle)
{
    std::error_code error;
    auto root = bundle / "Contents";
    // symlink_status looks at the item itself, so a link standing in for the bundle or its
    // Contents is refused even when it leads to a folder.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(bundle, error))
        || !std::filesystem::is_directory(std::filesystem::symlink_status(root, error)))
        return std::nullopt;

    std::vector<Item> items;
    // Folders still to be listed, each with the prefix its entries get. The prefix is empty for
    // Contents and otherwise ends in a slash, so "Resources/" and "icon.png" join to
    // "Resources/icon.png".
    std::vector<std::pair<std::filesystem::path, std::string>> folders { { root, "" } };
    while (!folders.empty()) {
        auto [folder, prefix] = std::move(folders.back());
        folders.pop_back();
        if (::access(folder.c_str(), R_OK | X_OK) != 0)
            return std::nullopt; // an empty listing would hide what the folder holds
        for (const auto& entry : directoryEntries(folder)) {
            if (!isSealableName(entry.name))
                return std::nullopt;
            std::string relative = prefix + entry.name;
            auto path = folder / entry.name;
            if (entry.isDirectory) {
                folders.emplace_back(path, relative + "/");
            } else if (entry.isRegularFile) {
                // The seal cannot list itself: writing the digest into the file would change the
                // digest.
                if (relative != sealPath)
                    items.push_back({ relative, path, { SealEntry::Kind::File, {} } });
            } else if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
                // The target is recorded as the link spells it, without checking that it exists or
                // where it leads.
                auto target = std::filesystem::read_symlink(path, error);
                if (error || !isSealableName(target.native()))
                    return std::nullopt;
                items.push_back({ relative, path, { SealEntry::Kind::Link, target.native() } });
            } else {
                return std::nullopt;
            }
        }
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.relative < b.relative; });
    return items;
}

// The caller lends the buffer so that one allocation serves many files. It must not be empty: a
// read of zero bytes returns 0, which would pass for the end of the file.
std::optional<std::string> fileDigest(const std::filesystem::path& path, std::vector<unsigned char>& buffer)
{
    // The item may have changed since it was listed. O_NOFOLLOW refuses a link in the last path
    // component, O_NONBLOCK keeps a named pipe from blocking the open until a writer appears, and
    // the fstat below then judges the very file that was opened.
    int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (file < 0)
        return std::nullopt;
    struct stat status { };
    bool readable = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    while (readable) {
        ssize_t got = ::read(file, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file; a negative result is a read error and must fail, or the
        // digest of a mere beginning would be returned.
        if (got <= 0) {
            readable = got == 0;
            break;
        }
        crypto_hash_sha256_update(&state, buffer.data(), static_cast<unsigned long long>(got));
    }
    ::close(file);
    if (!readable)
        return std::nullopt;
    // The digest is kept as 32 raw bytes, not as hexadecimal text, which is also the form
    // parseSeal produces.
    std::string digest(crypto_hash_sha256_BYTES, '\0');
    crypto_hash_sha256_final(&state, reinterpret_cast<unsigned char*>(digest.data()));
    return digest;
}

// Hashes every file item on a few threads, since a bundle is mostly many files of moderate size. With
// expected digests it stops at the first mismatch; the result says whether every file was read (and
// matched, when there was something to match).
bool hashFiles(std::vector<Item>& items, const Seal* expected)
{
    // These pointers lead into items, so that vector must not grow or shrink while the threads
    // run.
    std::vector<Item*> files;
    for (auto& item : items) {
        if (item.entry.kind == SealEntry::Kind::File)
            files.push_back(&item);
    }
    std::atomic<std::size_t> next = 0;
    std::atomic<bool> failed = false;
    auto work = [&] {
        std::vector<unsigned char> buffer(1 << 20);
        // The atomic increment hands each index to one thread, so the threads write to different
        // items and need no lock. The failure flag is read between files: a thread in the middle
        // of a file finishes it before stopping.
        for (std::size_t index; !failed && (index = next++) < files.size();) {
            Item& item = *files[index];
            auto digest = fileDigest(item.path, buffer);
            // at throws for an unlisted path, and an exception leaving a thread ends the process.
            // With expected digests, every file item must therefore already be known to be in the
            // seal, as sealIsIntact makes sure.
            if (!digest || (expected && expected->at(item.relative).value != *digest)) {
                failed = true;
                return;
            }
            item.entry.value = std::move(*digest);
        }
    };
    // hardware_concurrency may report 0, hence the lower bound of 1. With 8 cores and 3 files the
    // count becomes 3: two new threads and the calling one. Without files no thread starts and the
    // call succeeds.
    std::size_t threadCount = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    threadCount = std::min(threadCount, files.size());
    std::vector<std::thread> threads;
    for (std::size_t index = 1; index < threadCount; ++index)
        threads.emplace_back(work);
    work();
    // The threads use this function's local variables by reference, so all must end before it
    // returns.
    for (auto& thread : threads)
        thread.join();
    return !failed;
}

// Accepts a null node, so parseSeal can pass on the lookup of a key that may be absent.
std::optional<std::string> plistString(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text ? std::optional<std::string>(std::string(text, static_cast<std::size_t>(length))) : std::nullopt;
}

} // namespace

std::optional<Seal> parseSeal(std::string_view bytes)
{
    // The seal is XML, which can hold no NUL; libplist aborts the process when it meets a dictionary key
    // holding one, and its binary form can carry such keys.
    if (bytes.starts_with("bplist") || bytes.find('\0') != std::string_view::npos)
        return std::nullopt;
    auto list = PropertyList::parse(bytes);
    if (!list || !list->isDictionary())
        return std::nullopt;
    // This node belongs to list, as do the values found below; the iterator and the key copies are
    // what has to be freed here.
    plist_t files = plist_dict_get_item(static_cast<plist_t>(list->node()), "files2");
    if (!files || plist_get_node_type(files) != PLIST_DICT)
        return std::nullopt;

    Seal seal;
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(files, &iterator);
    bool wellFormed = iterator != nullptr;
    while (wellFormed) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(files, iterator, &key, &value);
        if (!key)
            break;
        // The key is copied and freed at once, so that no later exit from the loop leaks it.
        std::string path = key;
        std::free(key);
        if (!value || plist_get_node_type(value) != PLIST_DICT) {
            wellFormed = false;
            break;
        }
        plist_t hash = plist_dict_get_item(value, "hash2");
        plist_t link = plist_dict_get_item(value, "symlink");
        // An entry must hold exactly one of the two keys. One with both, with neither, or with a
        // digest that is not 32 bytes long makes the whole seal malformed instead of being
        // skipped.
        if (hash && !link && plist_get_node_type(hash) == PLIST_DATA) {
            uint64_t length = 0;
            const char* digest = plist_get_data_ptr(hash, &length);
            wellFormed = digest && length == crypto_hash_sha256_BYTES;
            if (wellFormed)
                seal[path] = { SealEntry::Kind::File, std::string(digest, static_cast<std::size_t>(length)) };
        } else if (auto target = plistString(link); target && !hash) {
            seal[path] = { SealEntry::Kind::Link, *target };
        } else {
            wellFormed = false;
        }
    }
    std::free(iterator);
    return wellFormed ? std::optional<Seal>(std::move(seal)) : std::nullopt;
}

std::string sealText(const Seal& seal)
{
    plist_t files = plist_new_dict();
    for (const auto& [path, entry] : seal) {
        // Setting an item hands the node over to its dictionary, so freeing root at the end frees
        // the whole tree.
        plist_t item = plist_new_dict();
        if (entry.kind == SealEntry::Kind::File)
            plist_dict_set_item(item, "hash2", plist_new_data(entry.value.data(), entry.value.size()));
        else
            plist_dict_set_item(item, "symlink", plist_new_string(entry.value.c_str()));
        plist_dict_set_item(files, path.c_str(), item);
    }
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "files2", files);
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    std::string text = xml ? std::string(xml, length) : std::string();
    plist_to_xml_free(xml);
    plist_free(root);
    return text;
}

std::optional<Seal> currentSeal(const std::filesystem::path& bundle)
{
    auto items = contentsItems(bundle);
    // Without expected digests hashFiles just fills them in, and it fails if a file cannot be
    // read.
    if (!items || !hashFiles(*items, nullptr))
        return std::nullopt;
    Seal seal;
    for (auto& item : *items)
        seal.emplace(std::move(item.relative), std::move(item.entry));
    return seal;
}

bool sealIsIntact(const std::filesystem::path& bundle)
{
    // Far larger than a seal of as many entries as a property list may hold values; only a hostile one is.
    auto bytes = readFile(bundle / "Contents" / sealPath, PropertyList::maximumBytes + 1);
    if (!bytes)
        return false;
    auto seal = parseSeal(*bytes);
    auto items = contentsItems(bundle);
    // Item paths are distinct, so equal counts together with every item being found below mean
    // that the seal lists nothing that is gone.
    if (!seal || !items || seal->size() != items->size())
        return false;
    // Names, kinds and link targets first: they cost nothing next to reading every file.
    for (const auto& item : *items) {
        auto listed = seal->find(item.relative);
        if (listed == seal->end() || listed->second.kind != item.entry.kind
            || (item.entry.kind == SealEntry::Kind::Link && listed->second.value != item.entry.value))
            return false;
    }
    return hashFiles(*items, &*seal);
}

std::optional<Failure> writeSeal(const std::filesystem::path& bundle)
{
    // Sealing again is possible because the walk leaves the old seal out. Folders are no entries
    // either, so creating the seal's folder afterwards does not make the result outdated.
    auto seal = currentSeal(bundle);
    if (!seal)
        return Failure { "the bundle holds something that cannot be sealed (an unreadable file, a special file or "
                         "an unusual name), or has no Contents folder" };
    auto file = bundle / "Contents" / sealPath;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        return Failure { file.string() + ": " + error.message(), file, error.message() };
    return replaceFileAtomically(file, sealText(*seal));
}

} // namespace kelvane
