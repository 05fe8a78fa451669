// The seal of a downloaded bundle is outside input: reading it must never crash, whatever it holds.
#include "core/update/bundle_seal.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto seal = kelvane::parseSeal(std::string_view(reinterpret_cast<const char*>(data), size));
    if (seal)
        (void)kelvane::sealText(*seal);
    return 0;
}
