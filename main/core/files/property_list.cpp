#include "core/files/property_list.h"

#include "core/text/text.h"

#include <limits>
#include <plist/plist.h>
#include <vector>

namespace kelvane {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// The end of the tag that starts at at (its '>'), or npos. A quoted value may not hold '<' or '>', so
// the tag ends at its first '>' whether a reader honours quotes or not.
std::size_t tagEnd(std::string_view text, std::size_t at)
{
    for (std::size_t index = at + 1; index < text.size(); ++index) {
        char c = text[index];
        if (c == '>')
            return index;
        if (c == '<')
            return npos;
        if (c == '"' || c == '\'') {
            std::size_t close = text.find(c, index + 1);
            if (close == npos || text.substr(index, close - index).find_first_of("<>") != npos)
                return npos;
            index = close;
        }
    }
    return npos;
}

std::string_view tagName(std::string_view tag) { return tag.substr(0, tag.find_first_of(" \t\r\n/")); }

// Whether XML stays within the bounds, read as libplist reads it: comments, CDATA sections, processing
// instructions and a document type are skipped, every other tag opens or closes an element. Whatever
// could be read two ways (a comment holding "--", a document type with declarations of its own, a tag
// closing another element than the open one) is refused, so no reading can find deeper nesting.
bool xmlIsBounded(std::string_view text)
{
    std::vector<std::string_view> open;
    std::size_t values = 0;
    for (std::size_t at = text.find('<'); at != npos; at = text.find('<', at)) {
        std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--")) {
            std::size_t end = text.find("--", at + 4);
            if (rest.substr(4).starts_with(">") || rest.substr(4).starts_with("->") || end == npos
                || text.substr(end).substr(0, 3) != "-->")
                return false;
            at = end + 3;
            continue;
        }
        if (rest.starts_with("<![CDATA[") || rest.starts_with("<?")) {
            bool data = rest.starts_with("<![CDATA[");
            std::size_t begin = at + (data ? 9 : 2);
            std::size_t end = text.find(data ? "]]>" : "?>", begin);
            if (end == npos || (!data && rest.substr(2).starts_with(">")))
                return false;
            at = end + (data ? 3 : 2);
            continue;
        }
        std::size_t end = tagEnd(text, at);
        if (end == npos)
            return false;
        std::string_view tag = text.substr(at + 1, end - at - 1);
        at = end + 1;
        if (tag.starts_with("!")) {
            if (!tag.starts_with("!DOCTYPE") || tag.find('[') != npos)
                return false;
        } else if (tag.starts_with("/")) {
            if (open.empty() || open.back() != tagName(tag.substr(1)))
                return false;
            open.pop_back();
        } else if (++values > PropertyList::maximumValues) {
            return false;
        } else if (!tag.ends_with('/') || tag.find_first_of("\"'") != npos) {
            if (open.size() == PropertyList::maximumDepth)
                return false;
            open.push_back(tagName(tag));
        }
    }
    return true;
}

std::uint64_t bigEndian(const unsigned char* bytes, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t index = 0; index < size; ++index)
        value = value << 8 | bytes[index];
    return value;
}

// Whether a binary list stays within the bounds, walked as libplist walks it: from the top object through
// every reference, an object reached twice counted twice (libplist copies it each time), so a small file
// of shared references cannot expand beyond the bounds either. A reference loop only ever goes deeper.
bool binaryIsBounded(std::string_view bytes)
{
    constexpr std::size_t header = 8, trailerSize = 32;
    if (bytes.size() < header + trailerSize)
        return false;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* trailer = data + bytes.size() - trailerSize;
    std::size_t offsetSize = trailer[6], referenceSize = trailer[7];
    std::uint64_t objectCount = bigEndian(trailer + 8, 8), top = bigEndian(trailer + 16, 8);
    std::uint64_t table = bigEndian(trailer + 24, 8), tableEnd = bytes.size() - trailerSize;
    if (offsetSize < 1 || offsetSize > 8 || referenceSize < 1 || referenceSize > 8 || table < header || table > tableEnd
        || objectCount > (tableEnd - table) / offsetSize)
        return false;

    struct Level {
        std::uint64_t next; // where the next reference is
        std::uint64_t left;
    };
    std::vector<Level> levels;
    std::size_t values = 0;
    auto visit = [&](std::uint64_t index) {
        if (index >= objectCount || ++values > PropertyList::maximumValues)
            return false;
        std::uint64_t at = bigEndian(data + table + index * offsetSize, offsetSize);
        if (at < header || at >= table)
            return false;
        unsigned type = data[at] >> 4;
        std::uint64_t count = data[at] & 0x0f;
        ++at;
        bool dictionary = type == 0xd;
        if (type < 0xa || type > 0xd) // not an array, set or dictionary: no references
            return true;
        if (count == 0x0f) {
            if (at >= table || data[at] >> 4 != 0x1 || (data[at] & 0x0f) > 3)
                return false;
            std::size_t size = std::size_t(1) << (data[at] & 0x0f);
            if (table - at - 1 < size)
                return false;
            count = bigEndian(data + at + 1, size);
            at += 1 + size;
        }
        if (count > (table - at) / referenceSize / (dictionary ? 2 : 1) || levels.size() == PropertyList::maximumDepth)
            return false;
        levels.push_back({ at, dictionary ? count * 2 : count });
        return true;
    };
    if (!visit(top))
        return false;
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.left == 0) {
            levels.pop_back();
            continue;
        }
        std::uint64_t index = bigEndian(data + level.next, referenceSize);
        level.next += referenceSize;
        --level.left;
        if (!visit(index))
            return false;
    }
    return true;
}

} // namespace

void PropertyList::Free::operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }

std::optional<PropertyList> PropertyList::parse(std::string_view bytes)
{
    static_assert(maximumBytes <= std::numeric_limits<uint32_t>::max());
    if (bytes.empty() || bytes.size() > maximumBytes)
        return std::nullopt;
    bool binary = bytes.starts_with("bplist00");
    if (binary ? !binaryIsBounded(bytes) : !isValidUtf8(bytes) || !xmlIsBounded(bytes))
        return std::nullopt;
    plist_t root = nullptr;
    if (binary)
        plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    else
        plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    if (!root)
        return std::nullopt;
    return PropertyList(root);
}

bool PropertyList::isDictionary() const { return plist_get_node_type(static_cast<plist_t>(node())) == PLIST_DICT; }

std::optional<std::string> PropertyList::dictionaryString(std::string_view key) const
{
    if (!isDictionary())
        return std::nullopt;
    plist_t value = plist_dict_get_item(static_cast<plist_t>(node()), std::string(key).c_str());
    if (!value || plist_get_node_type(value) != PLIST_STRING)
        return std::nullopt;
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(value, &length);
    if (!text)
        return std::nullopt;
    return std::string(text, static_cast<size_t>(length));
}

} // namespace kelvane
