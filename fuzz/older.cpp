// Version strings come from the release feed: any two must compare, and the order must be a strict one.
#include "core/text/versions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t split = input.find('\0');
    std::string_view a = input.substr(0, split);
    std::string_view b = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    if (kelvane::older(a, a) || kelvane::older(b, b))
        std::abort();
    if (kelvane::older(a, b) && kelvane::older(b, a))
        std::abort();
    return 0;
}
