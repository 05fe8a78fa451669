// Slot files are written by the engine and may be cut, damaged or hostile: reading one must never crash,
// and a header it accepts must hold what the format allows.
#include "core/mods/save_slots.h"
#include "core/text/text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto slot = kelvane::readSlot(bytes);
    if (!slot)
        return 0;
    if (slot->legacy && !slot->mods.empty())
        std::abort();
    if (slot->mods.size() > 256)
        std::abort();
    for (const std::string& mod : slot->mods) {
        if (!kelvane::isValidUtf8(mod))
            std::abort();
    }
    // Bytes after the header never change the answer.
    std::string longer(bytes);
    longer += "trailing";
    if (kelvane::readSlot(longer) != slot)
        std::abort();
    return 0;
}
