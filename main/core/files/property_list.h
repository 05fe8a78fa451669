#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A parsed property list (XML or binary). Reading never fails loudly: whatever is not there, or is of
// another type, is simply absent.
namespace kelvane {

class PropertyList {
public:
    // libplist recurses once per level, both when it reads and when it frees, and spends about a hundred
    // bytes on every value; real property lists nest 3 to 5 levels and hold at most some hundred thousand
    // values (a seal of a large bundle), so lists beyond these bounds are refused before libplist sees them.
    // A level is an element open in XML (the plist element and a leaf count too) or a container in binary;
    // a value is an element in XML or, in binary, an object counted once for every reference to it.
    static constexpr std::size_t maximumDepth = 16;
    static constexpr std::size_t maximumValues = 1 << 20;
    static constexpr std::size_t maximumBytes = 64 << 20;

    // Nothing for bytes that are not a property list, XML that is not UTF-8, or a list beyond the bounds.
    static std::optional<PropertyList> parse(std::string_view bytes);

    bool isDictionary() const;
    // The string stored under key in a top-level dictionary; nothing when absent or not a string.
    std::optional<std::string> dictionaryString(std::string_view key) const;

    // The underlying libplist node, for readers of nested structures. Owned by this object.
    void* node() const { return m_root.get(); }

private:
    struct Free {
        void operator()(void* node) const;
    };
    explicit PropertyList(void* root)
        : m_root(root)
    {
    }
    std::unique_ptr<void, Free> m_root;
};

} // namespace kelvane
