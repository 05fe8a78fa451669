/*
 * Writes the modes' results to standard output, escaped for a terminal and byte for byte
 * otherwise. printText and printLine both ask toTerminal, pass the text through terminalSafe if it
 * says so, and hand the result to emit. They differ in whether line feeds inside the text survive
 * on a terminal, and in the one that printLine adds.
 */
#include "modes/output.h"

#include "core/text/text.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace kelvane::modes {

namespace {

enum class LineFeeds { escaped, kept };

// The length of the UTF-8 sequence a lead byte announces; the bytes decide whether it is well formed.
std::size_t announcedLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    // A stray continuation byte, 0x80 to 0xBF, gets 1 here, which terminalSafe takes as a sign
    // that it must be escaped.
    return lead >= 0xC0 ? 2 : 1;
}

std::string hexEscape(const char* prefix, unsigned value, int digits)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s%0*X", prefix, digits, value);
    return buffer;
}

std::string terminalSafe(std::string_view text, LineFeeds lineFeeds)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t index = 0; index < text.size();) {
        auto byte = static_cast<unsigned char>(text[index]);
        if (byte < 0x80) {
            bool control = byte < 0x20 || byte == 0x7F;
            if (control && !(byte == '\n' && lineFeeds == LineFeeds::kept))
                shown += hexEscape("\\x", byte, 2);
            else
                shown += static_cast<char>(byte);
            ++index;
            continue;
        }
        std::string_view sequence = text.substr(index, announcedLength(byte));
        // A sequence cut off by the end of the text comes out short and fails the check. Only the
        // lead byte is escaped and skipped, so after a lone 0xE2 a following "A" is still shown as
        // itself.
        if (sequence.size() == 1 || !isValidUtf8(sequence)) {
            shown += hexEscape("\\x", byte, 2);
            ++index;
            continue;
        }
        auto second = static_cast<unsigned char>(sequence[1]);
        // In this range the second byte equals the code point: U+0085 is C2 85, so 0x85 can be
        // printed as it stands.
        if (byte == 0xC2 && second < 0xA0) // U+0080 to U+009F
            shown += hexEscape("\\u", second, 4);
        else
            shown += sequence;
        index += sequence.size();
    }
    return shown;
}

bool toTerminal()
{
    // Asked once, at the first output, and kept for the rest of the process.
    static const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    return terminal;
}

void emit(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

} // namespace

void printText(std::string_view text) { emit(toTerminal() ? terminalSafe(text, LineFeeds::kept) : text); }

void printLine(std::string_view text)
{
    emit(toTerminal() ? terminalSafe(text, LineFeeds::escaped) : text);
    // Written apart from the text, since the escaping would turn it into "\x0A".
    std::fputc('\n', stdout);
}

} // namespace kelvane::modes
