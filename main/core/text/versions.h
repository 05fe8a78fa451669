#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Ordering of version strings, Semantic Versioning precedence with lenient parsing: any two strings
// compare, and nothing fails.
namespace kelvane {

struct VersionParts {
    std::vector<std::int64_t> numbers; // the numeric core, one entry per dot-separated field
    std::vector<std::string> prerelease; // pre-release identifiers; empty without a pre-release
};

// Splits a version; build metadata (from the first "+") takes part in neither list.
VersionParts parts(std::string_view version);

// An optional single sign and one or more ASCII digits, within the 64-bit signed range; else nothing.
std::optional<std::int64_t> versionInteger(std::string_view text);

// Whether a is an older version than b.
bool older(std::string_view a, std::string_view b);

} // namespace kelvane
