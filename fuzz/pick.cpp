// A feed is whatever the server sent: decoding and picking must never crash, and what is offered must be
// newer than the running version and carry valid links.
#include "core/text/versions.h"
#include "core/update/releases.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto feed = kelvane::decodeFeed(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!feed)
        return 0;
    for (const char* current : { "2.1.0", "2.1.0-beta.1", "" }) {
        auto release = kelvane::pick(*feed, current);
        if (!release)
            continue;
        if (!kelvane::older(current, release->version) || !kelvane::isURL(release->page))
            std::abort();
        for (const auto& link : { release->zip, release->sig }) {
            if (link && !kelvane::isURL(*link))
                std::abort();
            if (link)
                (void)kelvane::lastPathComponent(*link);
        }
    }
    return 0;
}
