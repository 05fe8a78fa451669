#include "core/text/line_reader.h"

#include "core/text/text.h"

namespace kelvane {

LineReader::LineReader(LineHandler onLine)
    : m_onLine(std::move(onLine))
{
}

void LineReader::feed(std::string_view data)
{
    // Lines are cut straight from the chunk where possible, so a flood of short lines costs no copy
    // through the buffer; only the unfinished tail is kept.
    size_t start = 0;
    while (true) {
        size_t end = data.find('\n', start);
        if (end == std::string_view::npos)
            break;
        std::string_view piece = data.substr(start, end - start);
        start = end + 1;
        if (m_overlong || m_buffer.size() + piece.size() > lineLimit) {
            m_overlong = false;
            m_buffer = std::string();
            continue;
        }
        if (!m_buffer.empty()) {
            m_buffer.append(piece);
            piece = m_buffer;
        }
        if (isValidUtf8(piece)) {
            m_onLine(piece);
        } else {
            std::string line = replacingInvalidUtf8(piece);
            m_onLine(line);
        }
        m_buffer.clear();
    }
    std::string_view rest = data.substr(start);
    if (m_overlong || m_buffer.size() + rest.size() > lineLimit) {
        m_overlong = true;
        m_buffer = std::string();
        return;
    }
    m_buffer.append(rest);
}

} // namespace kelvane
