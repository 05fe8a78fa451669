// Settings files are the engine's and the user's to edit: whatever they hold, only whole matching lines
// may go, and every kept line must come back byte for byte, in order.
#include "core/game/settings_reset.h"
#include "core/text/lines.h"
#include "core/text/text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const auto& row = kelvane::gamepadSettings()[data[0] % kelvane::gamepadSettings().size()];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    kelvane::PadDrop dropped = kelvane::padDrop(text, row.section, row.key);

    auto lines = kelvane::splitAtLineFeeds(text);
    auto kept = kelvane::splitAtLineFeeds(dropped.text);
    if (dropped.removed < 0 || static_cast<std::size_t>(dropped.removed) + kept.size() != lines.size())
        std::abort();
    std::size_t next = 0;
    for (const auto& line : lines) {
        if (next < kept.size() && kept[next] == line)
            ++next;
    }
    if (next != kept.size())
        std::abort();
    if (dropped.removed == 0 && dropped.text != text)
        std::abort();
    return 0;
}
