// The setup tool's output, cut at arbitrary points: every delivered line must be valid UTF-8 without a
// line feed, and reading it as a protocol line must give a sane step and a finite progress.

#include "core/game/setup_protocol.h"
#include "core/text/line_reader.h"
#include "core/text/text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    kelvane::LineReader reader([](std::string_view line) {
        if (!kelvane::isValidUtf8(line) || line.find('\n') != std::string_view::npos)
            std::abort();
        kelvane::SetupLine read = kelvane::readSetupLine(line);
        if (read.step < -1 || read.step >= static_cast<std::int64_t>(kelvane::steps.size())
            || !std::isfinite(read.progress))
            std::abort();
    });
    // The first byte picks the chunk size, so the same lines arrive split in different places.
    size_t chunk = size ? static_cast<size_t>(data[0] % 17) + 1 : 1;
    for (size_t offset = 0; offset < size; offset += chunk)
        reader.feed(input.substr(offset, chunk));
    return 0;
}
