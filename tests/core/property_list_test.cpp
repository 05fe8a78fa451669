/*
 * Feeds XML and binary property lists to PropertyList::parse and checks whether a value comes
 * back. The helpers build both formats by hand, so that a document can sit exactly at a bound on
 * depth or value count, or just past it. In binary lists they can also make objects that refer to
 * themselves, are shared, or do not exist.
 */
#include "core/files/property_list.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelvane {
namespace {

// Leaves the plist element open: whoever uses this adds the closing tag, or omits it on purpose.
const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";

std::string repeated(std::string_view text, std::size_t times)
{
    std::string result;
    // Reserved up front, since one case asks for a million copies.
    result.reserve(text.size() * times);
    for (std::size_t index = 0; index < times; ++index)
        result += text;
    return result;
}

// Arrays nested count deep, closed or left open.
std::string nestedXml(std::size_t count, bool closed = true)
{
    // A count of 2 gives two opening and two closing array tags and then the end of plist, which
    // makes three levels in all.
    return header + repeated("<array>", count) + (closed ? repeated("</array>", count) + "</plist>\n" : "");
}

// A binary list of the given objects (each its encoded bytes), references and offsets four bytes wide,
// the first object on top.
std::string binaryList(const std::vector<std::string>& objects)
{
    // Writes the highest byte first: for size 4 the shifts are 24, 16, 8 and 0, and the cast keeps
    // the low eight bits of each. The value 258 becomes 00 00 01 02.
    auto bigEndian = [](std::uint64_t value, int size) {
        std::string bytes;
        for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
            bytes += char(value >> shift);
        return bytes;
    };
    std::string bytes = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const auto& object : objects) {
        // Offsets count from the start of the file, so the first object lies at 8, right behind
        // the magic bytes.
        offsets.push_back(bytes.size());
        bytes += object;
    }
    // Taken before the offsets are appended, because the trailer has to name the position where
    // they begin.
    std::uint64_t table = bytes.size();
    for (auto offset : offsets)
        bytes += bigEndian(offset, 4);
    // The trailer has 32 bytes: six zeros, the widths of an offset and of a reference, then the
    // object count, the index of the top object and the table position in eight bytes each. The
    // zeros need the counted constructor, as a plain literal would end at the first one.
    bytes += std::string(6, '\0') + "\x04\x04" + bigEndian(objects.size(), 8) + bigEndian(0, 8) + bigEndian(table, 8);
    return bytes;
}

// An array object referring to the given objects.
std::string binaryArray(const std::vector<std::uint32_t>& references)
{
    std::string bytes;
    // The low half of the marker holds a count up to 14, while 15 says that an integer with the
    // count follows, here 12 for four bytes. Two references start with a2, fifteen with af 12 00
    // 00 00 0f.
    if (references.size() < 15) {
        bytes += char(0xa0 | references.size());
    } else {
        bytes += "\xaf\x12";
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += char(references.size() >> shift);
    }
    // References are positions in the object list, not byte offsets, and their width must match
    // the one binaryList puts into the trailer.
    for (auto reference : references) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += char(reference >> shift);
    }
    return bytes;
}

const std::string binaryTrue = "\x09";

// Arrays nested count deep, the innermost holding true.
std::string nestedBinary(std::size_t count)
{
    std::vector<std::string> objects;
    // Each array refers to the object after it, so the last one reaches the true pushed behind the
    // loop. For count 2 the objects are a1 00 00 00 01, a1 00 00 00 02 and 09.
    for (std::uint32_t index = 0; index < count; ++index)
        objects.push_back(binaryArray({ index + 1 }));
    objects.push_back(binaryTrue);
    return binaryList(objects);
}

// Every array refers twice to the next one: a few hundred bytes that libplist would expand into 2^count values.
std::string doublingBinary(std::size_t count)
{
    std::vector<std::string> objects;
    // For count 2 there are three objects, but 1 + 2 + 4 = 7 values once they are expanded.
    for (std::uint32_t index = 0; index < count; ++index)
        objects.push_back(binaryArray({ index + 1, index + 1 }));
    objects.push_back(binaryTrue);
    return binaryList(objects);
}

// The bytes are made when the case runs: some are tens of megabytes.
struct ListCase {
    const char* title;
    std::function<std::string()> bytes;
    bool parsed;
};

class PropertyLists : public ::testing::TestWithParam<ListCase> { };

TEST_P(PropertyLists, AreParsedOnlyWithinTheBounds)
{
    EXPECT_EQ(PropertyList::parse(GetParam().bytes()).has_value(), GetParam().parsed);
}

// Both bounds come from the parser's own class, so the cases at a bound and just past it move
// along when it changes.
constexpr std::size_t depth = PropertyList::maximumDepth;
constexpr std::size_t values = PropertyList::maximumValues;

// The plist element and the outer array count as values too, so values - 2 true elements meet the
// bound exactly. In a binary list the true inside the innermost array adds no level, so depth
// arrays still pass. Expanded, 12 doublings come to 2^13 - 1 = 8191 values, which are accepted,
// while 30 come to 2^31 - 1 from only 31 objects.
INSTANTIATE_TEST_SUITE_P(Cases, PropertyLists,
    ::testing::Values(
        ListCase { "InfoDictionary",
            [] {
                // The CDATA section holds a dict tag that must stay text: if it opened an element,
                // the closing tags would no longer match.
                return std::string(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST "
                    "1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n"
                    "<!-- the <array> in a comment is no element -->\n<dict><key>a</key><string><![CDATA[<dict>]]>"
                    "</string><key>b</key><array><dict><key>c</key><array><string>d</string><true/></array>"
                    "</dict></array></dict>\n</plist>\n");
            },
            true },
        // The plist element counts as a level, the arrays fill the rest.
        ListCase { "XmlAtTheDepth", [] { return nestedXml(depth - 1); }, true },
        ListCase { "XmlOneLevelTooDeep", [] { return nestedXml(depth); }, false },
        ListCase { "XmlNested200000Deep", [] { return nestedXml(200000); }, false },
        ListCase { "XmlOpened1000000Times", [] { return nestedXml(1000000, false); }, false },
        ListCase { "XmlAtTheValueCount",
            [] { return header + "<array>" + repeated("<true/>", values - 2) + "</array></plist>"; }, true },
        ListCase { "XmlOneValueTooMany",
            [] { return header + "<array>" + repeated("<true/>", values - 1) + "</array></plist>"; }, false },
        ListCase { "XmlTooLarge",
            [] {
                // The text alone has maximumBytes characters, so the markup around it takes the
                // file over the bound.
                return std::string(
                    header + "<string>" + std::string(PropertyList::maximumBytes, 'x') + "</string></plist>");
            },
            false },
        // libplist honours quotes: this tag opens an array, it does not close itself.
        ListCase { "QuotedSlashBeforeTheEnd",
            [] {
                // The depth + 1 closing tags match only if the first tag really opens an array.
                // With plist this makes depth + 2 levels.
                return header + "<array a=\"/>\">" + repeated("<array>", depth) + repeated("</array>", depth + 1)
                    + "</plist>";
            },
            false },
        ListCase {
            "QuoteHoldingAClosingTag", [] { return header + "<array a=\"</array>\">" + "</array></plist>"; }, false },
        ListCase { "CommentHoldingDashes", [] { return header + "<!-- a -- b --><true/></plist>"; }, false },
        ListCase {
            "CommentEndingAtOnce", [] { return header + "<!-->" + nestedXml(depth) + "--><true/></plist>"; }, false },
        ListCase { "DocumentTypeWithDeclarations",
            [] { return std::string("<!DOCTYPE plist [ <!ENTITY a \"b\"> ]>" + nestedXml(1)); }, false },
        ListCase { "ClosingAnotherElement", [] { return header + "<array><dict></array></dict></plist>"; }, false },
        ListCase { "BinaryAtTheDepth", [] { return nestedBinary(depth); }, true },
        ListCase { "BinaryOneLevelTooDeep", [] { return nestedBinary(depth + 1); }, false },
        ListCase { "BinaryNested100000Deep", [] { return nestedBinary(100000); }, false },
        ListCase { "BinaryReferringToItself", [] { return binaryList({ binaryArray({ 0 }) }); }, false },
        ListCase { "BinarySharedWithinTheValueCount", [] { return doublingBinary(12); }, true },
        ListCase { "BinaryDoubling30Times", [] { return doublingBinary(30); }, false },
        ListCase { "BinaryReferenceOutOfRange", [] { return binaryList({ binaryArray({ 7 }) }); }, false },
        ListCase { "BinaryCountBeyondTheFile",
            [] {
                // Here 13 announces a count of eight bytes, 2^64 - 1, with no references behind
                // it. Multiplied by the reference width, it would wrap around in 64 bits.
                return binaryList({ "\xaf\x13\xff\xff\xff\xff\xff\xff\xff\xff", binaryTrue });
            },
            false },
        ListCase { "BinaryTruncatedTrailer", [] { return nestedBinary(2).substr(0, 30); }, false }),
    [](const auto& info) { return info.param.title; });

} // namespace
} // namespace kelvane
