// Engine logs can be empty, huge or garbage. The first four bytes pick the exit code, the rest is the log;
// whatever is picked must be a line of the log that passes the test for that code.
#include "core/game/engine_errors.h"
#include "core/text/lines.h"
#include "core/text/text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    std::int32_t code;
    std::memcpy(&code, data, 4);
    // Small codes are the interesting ones; keep them frequent.
    if (data[0] & 1)
        code = static_cast<std::int32_t>(data[1] % 8);
    std::string_view log(reinterpret_cast<const char*>(data) + 4, size - 4);
    auto line = kelvane::errorLine(log, code);
    std::string banner = kelvane::errorBanner(log, code, "L.");
    if (!banner.ends_with(" See the log: L."))
        std::abort();
    if (!line)
        return 0;
    auto lines = kelvane::splitAtLineFeeds(log);
    if (std::find(lines.begin(), lines.end(), *line) == lines.end())
        std::abort();
    std::string_view text = *line;
    bool passes = code == 4
        ? text.find("not a game install") != std::string_view::npos || text.starts_with("game install not found")
        : code == 5 ? text.starts_with("[Mods] ")
        : code == 6 ? text.starts_with("[Map] ")
                    : text.starts_with("[Crash] ") || text.starts_with("Unhandled exception. ");
    if (!passes)
        std::abort();
    return 0;
}
