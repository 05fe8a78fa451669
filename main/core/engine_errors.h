#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Turning the runtime's exit status and log into the one line the user reads.
namespace kelvane {

// The log line that tells most about this exit status (the one nearest the end), unchanged, or nothing.
std::optional<std::string> errorLine(const std::vector<std::string>& lines, std::int32_t code);

// log tells where the full log can be seen.
std::string errorBanner(const std::vector<std::string>& lines, std::int32_t code, std::string_view log);

// A decimal 32-bit signed integer: an optional sign and digits only, within range; nothing otherwise.
std::optional<std::int32_t> parseExitCode(std::string_view text);

} // namespace kelvane
