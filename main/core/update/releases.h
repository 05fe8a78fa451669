#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The release feed: where it is, what a feed is, and which of its releases to offer.
namespace kelvane {

// A release worth offering: its version ("tag_name" without leading letters v), its page, the
// download locations of the launcher package and its signature when the release has them, and its
// notes ("body", Markdown; empty without them).
struct Release {
    std::string version;
    std::string page;
    std::optional<std::string> zip;
    std::optional<std::string> sig;
    std::string notes;
    friend bool operator==(const Release&, const Release&) = default;
};

// The most a feed may hold: far above any real feed (thirty releases are a few hundred kilobytes), far
// below what would strain memory.
inline constexpr std::size_t maximumFeedBytes = 64 * 1024 * 1024;

// The most of a release's notes that is kept: pages of text, while a feed's author cannot make the window
// lay out megabytes. A longer text is cut at the last whole character before the limit.
inline constexpr std::size_t maximumNotesBytes = 64 * 1024;

// The releases, newest first, each a JSON object.
using ReleaseFeed = std::vector<nlohmann::json>;

// The feed's location: $KELVANE_RELEASES_URL when set, else the project's GitHub releases. Nothing when
// the variable holds something that is not an absolute URL (an empty value, for one), so that a bad
// setting fails the check instead of quietly asking somewhere else.
std::optional<std::string> releases();

// The feed in a reply or a file: nothing unless the bytes are JSON holding an array of objects. Nesting
// deeper than any feed needs is refused before it can cost stack or memory.
std::optional<ReleaseFeed> decodeFeed(std::string_view bytes);

// The release to offer to a launcher running current, or nothing. The first release that is not a draft,
// not an unwanted pre-release and has a version and a valid page decides: newer than current, it is
// offered; otherwise nothing is.
std::optional<Release> pick(const ReleaseFeed& feed, std::string_view current);

// Whether text parses as a URI reference; the empty string does not count.
bool isURL(std::string_view text);

// The last non-empty path segment of a URL, percent-decoded unless that would yield control characters or
// invalid UTF-8; empty when there is none.
std::string lastPathComponent(std::string_view url);

} // namespace kelvane
