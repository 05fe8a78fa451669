#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>
#include <vector>

// Walking a text line by line without copying it.
namespace kelvane {

// Where a text's lines end: at every line feed only, or at every line break isNewline knows (CR LF as one).
enum class LineBreaks { lineFeeds, newlines };

// The lines of a text, walked in place: each line is a view into the text and nothing is copied or
// stored, so a file of nothing but line breaks costs no memory per line. The piece after the last break
// is a line too, so "a\n" walks "a" and "".
class Lines {
public:
    class Iterator {
    public:
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        std::string_view operator*() const { return m_line; }
        Iterator& operator++();
        Iterator operator++(int);
        bool operator==(std::default_sentinel_t) const { return m_done; }

    private:
        friend class Lines;
        Iterator(std::string_view text, LineBreaks breaks);

        std::string_view m_text;
        std::string_view m_line;
        std::size_t m_next = 0; // where the line after m_line starts, past the text when there is none
        LineBreaks m_breaks = LineBreaks::lineFeeds;
        bool m_done = true;
    };

    explicit Lines(std::string_view text, LineBreaks breaks = LineBreaks::lineFeeds)
        : m_text(text)
        , m_breaks(breaks)
    {
    }
    Iterator begin() const { return Iterator(m_text, m_breaks); }
    std::default_sentinel_t end() const { return {}; }

private:
    std::string_view m_text;
    LineBreaks m_breaks;
};

// The lines at every line feed as views into text, for callers that need them as a list.
std::vector<std::string_view> splitAtLineFeeds(std::string_view text);

} // namespace kelvane
