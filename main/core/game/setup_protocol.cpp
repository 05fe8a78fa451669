#include "core/game/setup_protocol.h"

#include <charconv>
#include <cmath>

namespace kelvane {

namespace {

// The text after the first space, or nothing at all when there is no space.
std::string_view afterFirstSpace(std::string_view text)
{
    size_t space = text.find(' ');
    return space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
}

// A percentage written as a plain decimal number. Anything else, including "nan" and "inf" that the
// number parser would take, reads as 0 so a bar never gets a value it cannot draw.
double percentFraction(std::string_view argument)
{
    double value = 0;
    const char* first = argument.data();
    const char* last = first + argument.size();
    // The number parser takes no plus sign, so one is skipped here; a second sign after it is no number.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-')
            return 0;
    }
    // Letters other than an exponent's would only let "inf", "nan" and hexadecimal forms through.
    for (const char* character = first; character != last; ++character) {
        bool allowed = (*character >= '0' && *character <= '9') || *character == '.' || *character == '-'
            || *character == '+' || *character == 'e' || *character == 'E';
        if (!allowed)
            return 0;
    }
    auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error != std::errc() || end != last || first == last || !std::isfinite(value))
        return 0;
    return value / 100;
}

} // namespace

SetupLine readSetupLine(std::string_view line)
{
    size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return {};
    line.remove_prefix(start);
    size_t space = line.find(' ');
    std::string_view kind = line.substr(0, space);
    std::string_view argument = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);

    SetupLine result;
    if (kind == "STEP") {
        for (size_t index = 0; index < steps.size(); ++index) {
            if (steps[index].key == argument) {
                result.kind = SetupLine::Kind::Step;
                result.step = static_cast<std::int64_t>(index);
            }
        }
    } else if (kind == "PROGRESS") {
        result.kind = SetupLine::Kind::Progress;
        result.progress = percentFraction(argument);
    } else if (kind == "ERROR" || kind == "WARNING" || kind == "EDITION") {
        result.kind = kind == "ERROR" ? SetupLine::Kind::Error
            : kind == "WARNING"       ? SetupLine::Kind::Warning
                                      : SetupLine::Kind::Edition;
        result.text = afterFirstSpace(argument);
    } else if (kind == "REPORT") {
        if (argument.starts_with("https://")) {
            result.kind = SetupLine::Kind::Report;
            result.text = argument;
        }
    } else if (kind == "DONE") {
        result.kind = SetupLine::Kind::Done;
    }
    return result;
}

} // namespace kelvane
