#include "core/text/lines.h"

#include "core/text/unicode_text.h"

#include <utility>

namespace kelvane {

namespace {

// The offset of the first break at or after from, and its length; text.size() and 0 when there is none.
std::pair<std::size_t, std::size_t> nextBreak(std::string_view text, std::size_t from, LineBreaks breaks)
{
    if (breaks == LineBreaks::lineFeeds) {
        std::size_t found = text.find('\n', from);
        return found == std::string_view::npos ? std::pair { text.size(), std::size_t(0) }
                                               : std::pair { found, std::size_t(1) };
    }
    // Every break isNewline knows starts with one of these bytes; the rest are skipped without a closer look.
    constexpr std::string_view leads("\n\v\f\r\xC2\xE2");
    for (std::size_t offset = text.find_first_of(leads, from); offset != std::string_view::npos;
         offset = text.find_first_of(leads, offset + 1)) {
        if (std::size_t length = lineBreakLength(text, offset))
            return { offset, length };
    }
    return { text.size(), 0 };
}

} // namespace

Lines::Iterator::Iterator(std::string_view text, LineBreaks breaks)
    : m_text(text)
    , m_breaks(breaks)
    , m_done(false)
{
    ++*this;
}

Lines::Iterator& Lines::Iterator::operator++()
{
    if (m_next > m_text.size()) {
        m_done = true;
        return *this;
    }
    auto [offset, length] = nextBreak(m_text, m_next, m_breaks);
    m_line = m_text.substr(m_next, offset - m_next);
    // The piece after the last break is the last line; past it there is nothing.
    m_next = length == 0 ? m_text.size() + 1 : offset + length;
    return *this;
}

Lines::Iterator Lines::Iterator::operator++(int)
{
    Iterator before = *this;
    ++*this;
    return before;
}

std::vector<std::string_view> splitAtLineFeeds(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (std::string_view line : Lines(text))
        lines.push_back(line);
    return lines;
}

} // namespace kelvane
