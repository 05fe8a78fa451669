/*
 * Prints the release picked from a feed file for a given version, with the names of its zip and
 * signature, or "none" when there is nothing to pick.
 */
#include "modes/release_modes.h"

#include "core/files/files.h"
#include "core/update/releases.h"
#include "modes/output.h"

namespace kelvane::modes {

namespace {

// A missing location prints as "-", so the line keeps both of its fields.
std::string assetName(const std::optional<std::string>& url) { return url ? lastPathComponent(*url) : "-"; }

} // namespace

bool pickReleaseAccepts(Words words) { return words.size() == 2; }

int pickRelease(Words words)
{
    // One byte more than the limit is asked for, so a feed that is too large shows by its size
    // instead of passing as a shortened one.
    auto bytes = readFile(words[0], maximumFeedBytes + 1);
    auto feed = bytes && bytes->size() <= maximumFeedBytes ? decodeFeed(*bytes) : std::nullopt;
    if (!feed) {
        printLine("FAIL feed");
        return failureStatus;
    }
    if (auto release = pick(*feed, words[1]))
        printLine(release->version + " zip=" + assetName(release->zip) + " sig=" + assetName(release->sig));
    else
        printLine("none");
    return resultStatus;
}

} // namespace kelvane::modes
