// Info.plist bytes from a downloaded bundle are outside input: parsing and reading values must never crash.
#include "core/files/property_list.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto list = kelvane::PropertyList::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (list) {
        (void)list->isDictionary();
        (void)list->dictionaryString("CFBundleIdentifier");
        (void)list->dictionaryString("KelvaneVersion");
    }
    return 0;
}
