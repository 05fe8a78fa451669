#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kelvane {

// Cuts a child's output stream into lines. Only a line feed ends a line (a carriage return before it
// stays part of the line), each line is decoded only once it is complete so a character split across
// chunks survives, and bad UTF-8 becomes U+FFFD. A last line without a line feed is never delivered, and
// neither is a line longer than lineLimit: no line of the protocol comes near it, and a child that never
// ends its line must not fill the memory.
class LineReader {
public:
    // The line is only valid during the call.
    using LineHandler = std::function<void(std::string_view line)>;

    static constexpr std::size_t lineLimit = 16 * 1024 * 1024;

    explicit LineReader(LineHandler onLine);

    // Delivers every line this chunk completes, in order, before it returns.
    void feed(std::string_view data);

private:
    std::string m_buffer;
    bool m_overlong = false; // the line being read is past lineLimit; its bytes are dropped up to its end
    LineHandler m_onLine;
};

} // namespace kelvane
