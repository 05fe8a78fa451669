/*
 * Builds failures whose text is the sentence in English, taken before the sentence is moved in,
 * and words errno values.
 */
#include "core/text/failure.h"

#include <system_error>

namespace kelvane {

Failure failure(Sentence sentence, std::filesystem::path path, std::string reason)
{
    std::string text = english(sentence);
    return { std::move(text), std::move(path), std::move(reason), std::move(sentence) };
}

std::string systemReason(int number) { return std::error_code(number, std::generic_category()).message(); }

} // namespace kelvane
