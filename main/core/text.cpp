#include "core/text.h"

#include "core/unicode_text.h"

#include <sodium.h>

namespace kelvane {

namespace {

// The length of the well-formed sequence at index, or 0 when none starts there; invalidLength then tells
// how many bytes make up the maximal subpart that must be replaced as one.
size_t sequenceLength(const unsigned char* data, size_t size, size_t index, size_t& invalidLength)
{
    unsigned char lead = data[index];
    invalidLength = 1;
    if (lead < 0x80)
        return 1;
    size_t length;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong below U+0800
        else if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong below U+10000
        else if (lead == 0xF4)
            high = 0x8F; // past U+10FFFF
    } else {
        return 0;
    }
    for (size_t next = 1; next < length; ++next) {
        if (index + next >= size)
            return 0;
        unsigned char byte = data[index + next];
        bool fits = next == 1 ? byte >= low && byte <= high : (byte & 0xC0) == 0x80;
        if (!fits)
            return 0;
        invalidLength = next + 1;
    }
    return length;
}

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    auto data = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t invalidLength = 0;
    for (size_t index = 0; index < bytes.size();) {
        if (data[index] < 0x80) {
            ++index;
            continue;
        }
        size_t length = sequenceLength(data, bytes.size(), index, invalidLength);
        if (length == 0)
            return false;
        index += length;
    }
    return true;
}

std::string replacingInvalidUtf8(std::string_view bytes)
{
    auto data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::string text;
    text.reserve(bytes.size());
    size_t invalidLength = 0;
    for (size_t index = 0; index < bytes.size();) {
        size_t length = sequenceLength(data, bytes.size(), index, invalidLength);
        if (length == 0) {
            text += "\xEF\xBF\xBD";
            index += invalidLength;
        } else {
            text.append(bytes.substr(index, length));
            index += length;
        }
    }
    return text;
}

std::optional<std::string> decodeBase64(std::string_view text)
{
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
            nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL)
        != 0)
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

std::string encodeBase64(std::string_view bytes)
{
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
        sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1); // the terminating NUL
    return text;
}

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
