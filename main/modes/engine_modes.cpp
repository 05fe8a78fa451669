#include "modes/engine_modes.h"

#include "core/engine_errors.h"
#include "core/files.h"
#include "core/text.h"
#include "modes/output.h"

namespace kelvane::modes {

bool engineErrorAccepts(Words words) { return words.size() == 2; }

int engineError(Words words)
{
    auto code = parseExitCode(words[0]);
    auto text = code ? readFile(words[1]) : std::nullopt;
    if (!text || !isValidUtf8(*text)) {
        printLine("FAIL");
        return failureStatus;
    }
    printLine(errorBanner(splitAtLineFeeds(*text), *code, "L."));
    return resultStatus;
}

} // namespace kelvane::modes
