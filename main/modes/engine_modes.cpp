#include "modes/engine_modes.h"

#include "core/game/engine_errors.h"
#include "core/game/launch_log.h"
#include "core/text/text.h"
#include "modes/output.h"

namespace kelvane::modes {

bool engineErrorAccepts(Words words) { return words.size() == 2; }

int engineError(Words words)
{
    auto code = parseExitCode(words[0]);
    // The engine's message is in the log's last lines, so only they are read, however long the log.
    auto text = code ? launchLogTail(words[1]) : std::nullopt;
    if (!text || !isValidUtf8(*text)) {
        printLine("FAIL");
        return failureStatus;
    }
    printLine(errorBanner(*text, *code, "L."));
    return resultStatus;
}

} // namespace kelvane::modes
