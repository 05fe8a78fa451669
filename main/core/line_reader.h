#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kelvane {

// Cuts a child's output stream into lines. Only a line feed ends a line (a carriage return before it
// stays part of the line), each line is decoded only once it is complete so a character split across
// chunks survives, and bad UTF-8 becomes U+FFFD. A last line without a line feed is never delivered.
class LineReader {
public:
    // The line is only valid during the call.
    using LineHandler = std::function<void(std::string_view line)>;

    explicit LineReader(LineHandler onLine);

    // Delivers every line this chunk completes, in order, before it returns.
    void feed(std::string_view data);

private:
    std::string m_buffer;
    LineHandler m_onLine;
};

} // namespace kelvane
