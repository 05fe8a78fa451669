#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A parsed property list (XML or binary). Reading never fails loudly: whatever is not there, or is of
// another type, is simply absent.
namespace kelvane {

class PropertyList {
public:
    // Nothing for bytes that are not a property list, or XML that is not UTF-8.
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
