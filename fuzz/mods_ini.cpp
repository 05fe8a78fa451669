// Mods.ini is edited by hand and by other tools. The first part of the input is the file's text; the rest,
// split at NUL bytes, is the list of names to write. Whatever the text, names that can be written must
// read back first, in order and once each, and a second rewrite must change nothing.
#include "core/mods/mods_ini.h"

#include "core/text/lines.h"
#include "core/text/text.h"
#include "core/text/unicode_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    std::string_view ini = input.substr(0, split);
    std::vector<std::string> names;
    if (split != std::string_view::npos) {
        std::string_view rest = input.substr(split + 1);
        while (true) {
            size_t end = rest.find('\0');
            names.emplace_back(rest.substr(0, end));
            if (end == std::string_view::npos)
                break;
            rest.remove_prefix(end + 1);
        }
    }

    // The reader walks the lines in place; they must be the lines the splitter gives.
    std::vector<std::string_view> walked;
    for (std::string_view line : kelvane::Lines(ini, kelvane::LineBreaks::newlines))
        walked.push_back(line);
    if (walked != kelvane::splitAtNewlines(ini))
        std::abort();

    (void)kelvane::enabledMods(ini);
    std::string rewritten = kelvane::withEnabledMods(ini, names);
    if (kelvane::withEnabledMods(rewritten, names) != rewritten)
        std::abort();
    if (rewritten.empty() || (rewritten.back() != '\n'))
        std::abort();

    std::vector<std::string> expected;
    for (const std::string& name : names) {
        if (!kelvane::isWritableModName(name))
            continue;
        bool seen = false;
        for (const std::string& known : expected)
            seen = seen || kelvane::equalIgnoringCase(known, name);
        if (!seen)
            expected.push_back(name);
    }
    std::vector<std::string> read = kelvane::enabledMods(rewritten);
    if (read.size() < expected.size())
        std::abort();
    for (size_t index = 0; index < expected.size(); ++index) {
        if (read[index] != expected[index])
            std::abort();
    }
    // A valid text stays valid: writing never breaks the file's encoding.
    if (kelvane::isValidUtf8(ini) && !kelvane::isValidUtf8(rewritten))
        std::abort();
    return 0;
}
