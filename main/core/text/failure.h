#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

// Why an operation of the core did not do what it was asked. Returned, never thrown: each caller decides
// whether the user sees it.
namespace kelvane {

struct Failure {
    std::string text; // the one sentence the user is shown
    // Where a caller words the sentence itself: the item it concerns and the system's reason.
    std::filesystem::path path = {};
    std::string reason = {};
    friend bool operator==(const Failure&, const Failure&) = default;
};

// The value on success, else why not. Operations without a value return std::optional<Failure>: nothing
// means it worked.
template <class T> using Result = std::variant<T, Failure>;

// The system's own words for an errno value.
std::string systemReason(int number);

} // namespace kelvane
