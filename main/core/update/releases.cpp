/*
 * Locates the release feed, decodes it and chooses the update to offer. releases gives the
 * address, decodeFeed turns bytes into an array of objects, and pick goes through that array in
 * feed order until one usable release settles the answer. Fields are read through helpers that
 * treat a wrong type like a missing field, so odd data costs a field or a release instead of
 * raising an error.
 */
#include "core/update/releases.h"

#include "core/text/text.h"
#include "core/text/versions.h"

#include <algorithm>
#include <cstdlib>
#include <uriparser/Uri.h>

namespace kelvane {

namespace {

constexpr const char* defaultFeed = "https://api.github.com/repos/kelvane/launcher/releases?per_page=30";

// A feed is an array of releases holding arrays of assets holding objects; a handful of levels.
constexpr int maximumFeedDepth = 64;

// Thrown from the parser callback to abandon the parse; returning false there would merely drop
// the value and read on.
struct TooDeep { };

using Json = nlohmann::json;

// Owns what uriparser allocates for one address. The parsed ranges point into the given text,
// which must outlive this object, and copying is ruled out because two owners would free the same
// memory.
class ParsedURL {
public:
    explicit ParsedURL(std::string_view text)
    {
        const char* errorPosition = nullptr;
        m_valid = !text.empty()
            && uriParseSingleUriExA(&m_uri, text.data(), text.data() + text.size(), &errorPosition) == URI_SUCCESS;
    }
    ParsedURL(const ParsedURL&) = delete;
    ParsedURL& operator=(const ParsedURL&) = delete;
    ~ParsedURL()
    {
        if (m_valid)
            uriFreeUriMembersA(&m_uri);
    }

    bool isValid() const { return m_valid; }
    const UriUriA& uri() const { return m_uri; }

private:
    UriUriA m_uri {};
    bool m_valid = false;
};

std::string_view textOf(const UriTextRangeA& range)
{
    // A component the address does not have comes with null pointers and reads as empty.
    if (!range.first || !range.afterLast)
        return {};
    return { range.first, static_cast<std::size_t>(range.afterLast - range.first) };
}

bool isTrue(const Json& object, const char* key)
{
    auto field = object.find(key);
    return field != object.end() && field->is_boolean() && field->get<bool>();
}

// The pointer leads into the JSON value and is good only while that value lives unchanged.
const std::string* stringField(const Json& object, const char* key)
{
    auto field = object.find(key);
    if (field == object.end() || !field->is_string())
        return nullptr;
    return field->get_ptr<const std::string*>();
}

// Assets count only as a whole array of objects; anything else is a release without files.
const Json::array_t* assetsOf(const Json& release)
{
    auto field = release.find("assets");
    if (field == release.end() || !field->is_array())
        return nullptr;
    for (const Json& asset : *field) {
        if (!asset.is_object())
            return nullptr;
    }
    return field->get_ptr<const Json::array_t*>();
}

// The download location of the first asset named name; an absent name matches an asset without one.
std::optional<std::string> url(const Json::array_t* assets, const std::optional<std::string>& name)
{
    if (!assets)
        return std::nullopt;
    for (const Json& asset : *assets) {
        const std::string* assetName = stringField(asset, "name");
        bool matches = name ? assetName && *assetName == *name : !assetName;
        if (!matches)
            continue;
        const std::string* link = stringField(asset, "browser_download_url");
        if (link && isURL(*link))
            return *link;
        // The first match decides: a later asset of the same name is not tried when this one has
        // no usable link.
        return std::nullopt;
    }
    return std::nullopt;
}

// The notes up to the limit, never ending inside a UTF-8 sequence.
std::string notesOf(const Json& release)
{
    const std::string* body = stringField(release, "body");
    if (!body)
        return {};
    std::size_t end = std::min(body->size(), maximumNotesBytes);
    if (end < body->size()) {
        // The byte at end is the first one left out. If the limit falls between the two bytes of
        // "é" (C3 A9), that byte is A9, a continuation, so end moves back to C3 and the whole
        // character is dropped.
        while (end > 0 && (static_cast<unsigned char>((*body)[end]) & 0xC0) == 0x80)
            --end;
    }
    return body->substr(0, end);
}

} // namespace

std::optional<std::string> releases()
{
    const char* configured = std::getenv("KELVANE_RELEASES_URL");
    if (!configured)
        return defaultFeed;
    ParsedURL parsed(configured);
    // A relative reference such as "feed.json" parses too, so the scheme is checked separately. A
    // configured value that fails gives nothing; the default is not used in its place.
    if (!parsed.isValid() || textOf(parsed.uri().scheme).empty())
        return std::nullopt;
    return configured;
}

std::optional<ReleaseFeed> decodeFeed(std::string_view bytes)
{
    // nlohmann parses without recursion, but a value nested a million deep would still be built and then
    // taken apart; stopping at the limit keeps both cheap.
    Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json&) {
        // The outermost value starts at depth 0, so 64 nested levels pass and the start of the
        // 65th stops the parse.
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start)
            && depth >= maximumFeedDepth)
            throw TooDeep {};
        return true;
    };
    Json document;
    try {
        // The last argument turns off parse exceptions: malformed JSON comes back as a discarded
        // value, tested below.
        document = Json::parse(bytes.begin(), bytes.end(), limitDepth, false);
    } catch (const TooDeep&) {
        return std::nullopt;
    }
    if (document.is_discarded() || !document.is_array())
        return std::nullopt;
    ReleaseFeed feed = std::move(document.get_ref<Json::array_t&>());
    for (const Json& release : feed) {
        if (!release.is_object())
            return std::nullopt;
    }
    return feed;
}

std::optional<Release> pick(const ReleaseFeed& feed, std::string_view current)
{
    // Pre-releases are offered only to someone whose current version contains a hyphen, as in
    // "2.0-beta".
    bool wantsPrereleases = current.find('-') != std::string_view::npos;
    for (const Json& release : feed) {
        if (!release.is_object() || isTrue(release, "draft"))
            continue;
        if (isTrue(release, "prerelease") && !wantsPrereleases)
            continue;
        const std::string* tag = stringField(release, "tag_name");
        const std::string* page = stringField(release, "html_url");
        if (!tag || !page || !isURL(*page))
            continue;
        // Drops every leading "v", so "v1.4.0" becomes "1.4.0". A tag of nothing else finds no
        // other character, and the min turns that into an empty version.
        std::string version = tag->substr(std::min(tag->find_first_not_of('v'), tag->size()));
        // The first usable release ends the search even when it is not newer, so entries further
        // down are not considered.
        if (!older(current, version))
            return std::nullopt;

        const Json::array_t* assets = assetsOf(release);
        std::optional<std::string> package;
        if (assets) {
            for (const Json& asset : *assets) {
                const std::string* name = stringField(asset, "name");
                if (name && name->find("Launcher") != std::string::npos && name->ends_with(".zip")) {
                    package = *name;
                    break;
                }
            }
        }
        // The signature is looked up by the package's full name: "Launcher-2.zip" goes with
        // "Launcher-2.zip.sig".
        std::optional<std::string> signature = package ? std::optional(*package + ".sig") : std::nullopt;
        return Release { std::move(version), *page, url(assets, package), url(assets, signature), notesOf(release) };
    }
    return std::nullopt;
}

bool isURL(std::string_view text) { return ParsedURL(text).isValid(); }

std::string lastPathComponent(std::string_view url)
{
    ParsedURL parsed(url);
    if (!parsed.isValid())
        return {};
    std::string_view last;
    // Empty segments are passed over, so a trailing slash does not hide the name: "/files/a.zip/"
    // gives "a.zip".
    for (const UriPathSegmentA* segment = parsed.uri().pathHead; segment; segment = segment->next) {
        if (!textOf(segment->text).empty())
            last = textOf(segment->text);
    }
    std::string decoded(last);
    decoded.push_back('\0');
    // Unescaping shortens the text in place and returns its new end: the 12 characters of
    // "My%20App.zip" become 10. A plus sign stays a plus.
    const char* end = uriUnescapeInPlaceExA(decoded.data(), URI_FALSE, URI_BR_DONT_TOUCH);
    decoded.resize(static_cast<std::size_t>(end - decoded.data()));
    bool printable = isValidUtf8(decoded);
    for (unsigned char byte : decoded)
        printable = printable && byte >= 0x20 && byte != 0x7F;
    // A name that decodes to control characters or broken UTF-8 is returned still escaped, so
    // "a%0Ab" stays as it is.
    return printable ? decoded : std::string(last);
}

} // namespace kelvane
