/*
 * Checks and repairs UTF-8, converts to and from base64 through libsodium, and makes random UUIDs.
 * Validation and repair share one scanner that judges the sequence at an offset: the validator
 * stops at the first bad one, while the repair writes a replacement character and steps over the
 * bytes the scanner says to drop.
 */
#include "core/text/text.h"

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
        // Only the second byte has a narrowed range. ED A0 80, an encoded surrogate, fails at A0
        // because high is 9F there, and invalidLength stays 1.
        bool fits = next == 1 ? byte >= low && byte <= high : (byte & 0xC0) == 0x80;
        if (!fits)
            return 0;
        // E2 82 41 gets to 2 here before 41 fails, so E2 82 becomes one replacement character and
        // 41 is read afresh as a letter.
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
    // Four characters decode to at most three bytes, and the extra three leave room for a group
    // cut short: 8 characters get 9 bytes, later shrunk to what was decoded.
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    size_t length = 0;
    // With no place given for the end of parsing, libsodium fails on leftover characters instead
    // of stopping quietly at them.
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

std::string randomUuid()
{
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    // The high digit of byte 6 becomes the version, 4, and the top two bits of byte 8 become 10,
    // so that byte's first digit is 8, 9, A or B.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int index = 0; index < 16; ++index) {
        // Hyphens before these bytes group the digits 8-4-4-4-12.
        if (index == 4 || index == 6 || index == 8 || index == 10)
            text += '-';
        text += digits[bytes[index] >> 4];
        text += digits[bytes[index] & 0x0f];
    }
    return text;
}

} // namespace kelvane
