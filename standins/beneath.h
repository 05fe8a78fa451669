#pragma once

// What the stand-ins read and write inside a folder they were given. Every step below that folder is
// taken without following a link, so nothing outside it is read or changed, whatever links are in it.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

// An open file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int value = -1)
        : m_value(value)
    {
    }
    Descriptor(Descriptor&& other) noexcept
        : m_value(other.m_value)
    {
        other.m_value = -1;
    }
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();
    int get() const { return m_value; }
    bool valid() const { return m_value >= 0; }
    int release()
    {
        int value = m_value;
        m_value = -1;
        return value;
    }

private:
    int m_value;
};

// The result of a step: nothing on success, else the reason in the system's words (or, for a link or
// something else in the way, in ours).
using Failure = std::optional<std::string>;

// Opens the folder named by path as given (the caller chose it, links and all).
Descriptor openFolder(const std::filesystem::path& path, Failure& failure);

// Opens the folder at relative below folder, one component at a time, making the missing ones when make is
// set. A component that is a link, or not a folder, fails.
Descriptor openFolderBelow(int folder, const std::filesystem::path& relative, bool make, Failure& failure);

// Writes contents under name in folder: a new file is written in full and renamed over the name, so a
// link in its place is replaced, never written through, and a failed write leaves the old file as it was.
Failure writeFileIn(int folder, const std::string& name, std::string_view contents);

// A new empty file put under name in folder the same way, left open for writing as it grows.
Descriptor createFileIn(int folder, const std::string& name, Failure& failure);

// The same with the bytes of the regular file source, which is opened without following a link.
Failure copyFileIn(int folder, const std::string& name, const std::filesystem::path& source);

// The bytes of name in folder if it is a regular file of at most limit bytes (never through a link, and
// never waiting on a fifo). absent is set when there is nothing of that name.
std::optional<std::string> readFileIn(
    int folder, const std::string& name, std::size_t limit, Failure& failure, bool* absent = nullptr);

} // namespace standin
