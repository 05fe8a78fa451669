#pragma once

#include "core/text/window_text.h"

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
    Sentence sentence = {}; // the text as the window translates it
    // The sentence is the text once more, in parts: two failures that read alike are alike.
    friend bool operator==(const Failure& first, const Failure& second)
    {
        return first.text == second.text && first.path == second.path && first.reason == second.reason;
    }
};

// The value on success, else why not. Operations without a value return std::optional<Failure>: nothing
// means it worked.
template <class T> using Result = std::variant<T, Failure>;

// A failure worded by a sentence of the window's texts, its text the sentence in English.
Failure failure(Sentence sentence, std::filesystem::path path = {}, std::string reason = {});

// The system's own words for an errno value.
std::string systemReason(int number);

} // namespace kelvane
