/*
 * Orders version strings by cutting each into numeric fields and pre-release identifiers and
 * comparing these piece by piece. older runs both sides through parts, which reads numeric fields
 * with versionInteger; older uses versionInteger again to tell numeric identifiers from textual
 * ones. No state is kept between calls.
 */
#include "core/text/versions.h"

#include <algorithm>
#include <charconv>

namespace kelvane {

namespace {

// Gives at least one piece, even for empty text, and keeps empty ones: "1..2" gives "1", "" and
// "2". The pieces point into the caller's text.
std::vector<std::string_view> splitAtDots(std::string_view text)
{
    std::vector<std::string_view> pieces;
    while (true) {
        std::size_t dot = text.find('.');
        pieces.push_back(text.substr(0, dot));
        if (dot == std::string_view::npos)
            return pieces;
        text.remove_prefix(dot + 1);
    }
}

} // namespace

std::optional<std::int64_t> versionInteger(std::string_view text)
{
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    // Checking the digits here rejects "+-5", which would otherwise reach from_chars as "-5" once
    // the plus is dropped.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // from_chars takes a minus sign but not a plus, and reports overflow itself.
    std::string_view number = text.front() == '+' ? digits : text;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return value;
}

VersionParts parts(std::string_view version)
{
    VersionParts result;
    // The plus is cut off before the hyphen is looked for, so "1.0+a-b" has no pre-release.
    std::string_view core = version.substr(0, version.find('+'));
    std::string_view main = core;
    if (std::size_t hyphen = core.find('-'); hyphen != std::string_view::npos) {
        main = core.substr(0, hyphen);
        for (std::string_view identifier : splitAtDots(core.substr(hyphen + 1)))
            result.prerelease.emplace_back(identifier);
    }
    for (std::string_view field : splitAtDots(main)) {
        // Empty fields are skipped, not counted as zero, while text or an overflowing number
        // counts as 0: "1..x" gives 1 and 0.
        if (!field.empty())
            result.numbers.push_back(versionInteger(field).value_or(0));
    }
    return result;
}

bool older(std::string_view a, std::string_view b)
{
    VersionParts x = parts(a);
    VersionParts y = parts(b);
    for (std::size_t index = 0; index < std::max(x.numbers.size(), y.numbers.size()); ++index) {
        // Missing fields count as zero, so "1.2" and "1.2.0" are equal here.
        std::int64_t p = index < x.numbers.size() ? x.numbers[index] : 0;
        std::int64_t q = index < y.numbers.size() ? y.numbers[index] : 0;
        if (p != q)
            return p < q;
    }
    if (x.prerelease.empty())
        return false;
    if (y.prerelease.empty())
        return true;
    for (std::size_t index = 0; index < std::min(x.prerelease.size(), y.prerelease.size()); ++index) {
        const std::string& s = x.prerelease[index];
        const std::string& t = y.prerelease[index];
        if (s == t)
            continue;
        auto sValue = versionInteger(s);
        auto tValue = versionInteger(t);
        if (sValue && tValue)
            return *sValue < *tValue;
        // A numeric identifier comes before a textual one: "1.0-2" is older than "1.0-beta".
        if (sValue || tValue)
            return sValue.has_value();
        // Byte order of UTF-8 is code point order, a proper prefix first.
        return s < t;
    }
    return x.prerelease.size() < y.prerelease.size();
}

} // namespace kelvane
