#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Turning the runtime's exit status and log into the one line the user reads.
namespace kelvane {

// The log is the text of the runtime's log (or of its last lines), whose lines end at line feeds; it is
// walked in place, so its size is all a log costs.

// The log line that tells most about this exit status (the one nearest the end), unchanged, or nothing.
std::optional<std::string> errorLine(std::string_view log, std::int32_t code);

// where tells where the full log can be seen.
std::string errorBanner(std::string_view log, std::int32_t code, std::string_view where);

// A decimal 32-bit signed integer: an optional sign and digits only, within range; nothing otherwise.
std::optional<std::int32_t> parseExitCode(std::string_view text);

} // namespace kelvane
