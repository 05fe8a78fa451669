/*
 * Wraps a libplist tree in an owning object: parse picks the binary or XML reader by the first
 * bytes, and the root it gets is freed with the object. Lookups check a node's type before reading
 * it.
 */
#include "core/property_list.h"

#include "core/text.h"

#include <limits>
#include <plist/plist.h>

namespace kelvane {

void PropertyList::Free::operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }

std::optional<PropertyList> PropertyList::parse(std::string_view bytes)
{
    // libplist takes a 32-bit length, so a longer input would be cut short by the casts below.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    bool binary = bytes.starts_with("bplist00");
    // Only XML is text; binary lists hold arbitrary bytes and skip the UTF-8 test.
    if (!binary && !isValidUtf8(bytes))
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
    // Copied with its length, because the text belongs to the tree.
    return std::string(text, static_cast<size_t>(length));
}

} // namespace kelvane
