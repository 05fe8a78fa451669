/*
 * Picks the log line to show by searching for wordings that depend on the exit code, and sets it
 * into a one-line banner. The whole log is walked each time and a later match replaces an earlier
 * one, so the last match wins. parseExitCode stands apart and turns text into a code of the type
 * the other two take.
 */
#include "core/game/engine_errors.h"

#include "core/text/lines.h"
#include "core/text/unicode_text.h"

#include <functional>

namespace kelvane {

namespace {

std::optional<std::string> lastLine(std::string_view log, const std::function<bool(std::string_view)>& test)
{
    // A view into the log; only the final match is copied into a string.
    std::optional<std::string_view> found;
    for (std::string_view line : Lines(log)) {
        if (test(line))
            found = line;
    }
    return found ? std::optional<std::string>(*found) : std::nullopt;
}

} // namespace

std::optional<std::string> errorLine(std::string_view log, std::int32_t code)
{
    auto startsWith
        = [](std::string_view prefix) { return [prefix](std::string_view line) { return line.starts_with(prefix); }; };
    switch (code) {
    case 4:
        return lastLine(log, [](std::string_view line) {
            return line.find("not a game install") != std::string_view::npos
                || line.starts_with("game install not found");
        });
    case 5:
        return lastLine(log, startsWith("[Mods] "));
    case 6:
        return lastLine(log, startsWith("[Map] "));
    default:
        // A "[Crash] " line is preferred even when an "Unhandled exception. " line comes after it.
        if (auto crash = lastLine(log, startsWith("[Crash] ")))
            return crash;
        return lastLine(log, startsWith("Unhandled exception. "));
    }
}

std::string errorBanner(std::string_view log, std::int32_t code, std::string_view where)
{
    // With code 4 and no matching line: "The game stopped with an error (code 4). See the log: "
    // and then where.
    std::string banner = "The game stopped with an error (code " + std::to_string(code) + ")";
    if (auto line = errorLine(log, code))
        banner += ": " + std::string(trimmedSpacesAndTabs(*line));
    else
        banner += ".";
    banner += " See the log: ";
    banner += where;
    return banner;
}

std::optional<std::int32_t> parseExitCode(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Tested after one sign is removed, so a lone "-" and "+-5" are both refused.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    // Digits are read as a magnitude so that -2147483648, whose magnitude is past the positive range, fits.
    std::uint64_t magnitude = 0;
    for (char digit : text) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(digit - '0');
        // Checked at every digit, so the magnitude cannot overflow 64 bits however long the text
        // is.
        if (magnitude > 2147483648ull)
            return std::nullopt;
    }
    if (!negative && magnitude > 2147483647ull)
        return std::nullopt;
    // Negated in 64 bits, because 2147483648 does not fit in 32 signed bits before the minus is
    // applied.
    return static_cast<std::int32_t>(
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude));
}

} // namespace kelvane
