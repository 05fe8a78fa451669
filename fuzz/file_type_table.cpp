// The game's Default.ini is outside input read as ISO Latin-1: any bytes must give a table that keeps its
// fixed first entry and holds only lower-case extensions outside the Save folder.
#include "core/game/file_types.h"
#include "core/text/unicode_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto table = kelvane::parseFileTypeTable(std::string_view(reinterpret_cast<const char*>(data), size));
    auto fixed = table.find(".int");
    if (fixed == table.end() || fixed->second != "System")
        std::abort();
    for (const auto& [extension, folder] : table) {
        if (!extension.starts_with('.') || kelvane::lowercased(extension) != extension)
            std::abort();
        if (kelvane::lowercased(folder) == "save" || folder.find('/') != std::string::npos)
            std::abort();
    }
    return 0;
}
