/*
 * Checks readSetupLine, which turns one line of a setup's output into a SetupLine with a kind, a
 * step, a progress and a text. The loop compares the four fields for every row of a table, so a
 * value that slips into a field of another kind fails too. Words that are unknown or in the wrong
 * case give Kind::Ignored instead of an error.
 */
#include "core/game/setup_protocol.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

using Kind = SetupLine::Kind;

struct ProtocolCase {
    const char* line;
    Kind kind;
    // -1 means no step, since 0 is already the step "find". The defaults are what a line has to
    // leave in fields it does not use.
    std::int64_t step = -1;
    double progress = 0;
    std::string text = {};
};

TEST(SetupProtocol, ReadsEachKindOfLine)
{
    // Percent become a fraction without being clamped: 42.5 gives 0.425 and 150 gives 1.5. A
    // number that is not finite or not read to its end gives 0, yet the line stays a Progress
    // line.
    const ProtocolCase cases[] = {
        { "STEP find", Kind::Step, 0 },
        { "STEP copy", Kind::Step, 3 },
        { "   STEP unpack", Kind::Step, 1 },
        { "STEP Copy", Kind::Ignored },
        { "STEP  copy", Kind::Ignored }, // the second space belongs to the argument
        { "STEP", Kind::Ignored },
        { "PROGRESS 42.5", Kind::Progress, -1, 0.425 },
        { "PROGRESS 150", Kind::Progress, -1, 1.5 },
        { "PROGRESS -5", Kind::Progress, -1, -0.05 },
        { "PROGRESS +5", Kind::Progress, -1, 0.05 },
        { "PROGRESS +-5", Kind::Progress, -1, 0 },
        { "PROGRESS 1e2", Kind::Progress, -1, 1.0 },
        { "PROGRESS half", Kind::Progress, -1, 0 },
        { "PROGRESS nan", Kind::Progress, -1, 0 },
        { "PROGRESS inf", Kind::Progress, -1, 0 },
        { "PROGRESS 1e999", Kind::Progress, -1, 0 },
        { "PROGRESS 12 ", Kind::Progress, -1, 0 },
        { "PROGRESS", Kind::Progress, -1, 0 },
        { "ERROR nogame No game was found.", Kind::Error, -1, 0, "No game was found." },
        { "ERROR nogame", Kind::Error, -1, 0, "" },
        { "ERROR", Kind::Error, -1, 0, "" },
        { "WARNING disc The disc is scratched.", Kind::Warning, -1, 0, "The disc is scratched." },
        { "EDITION found US 1.53: exact", Kind::Edition, -1, 0, "US 1.53: exact" },
        { "REPORT https://example.org/report?id=1", Kind::Report, -1, 0, "https://example.org/report?id=1" },
        { "REPORT http://example.org/", Kind::Ignored },
        { "REPORT ftp://example.org/", Kind::Ignored },
        { "DONE", Kind::Done },
        { "DONE\r", Kind::Ignored },
        { "done", Kind::Ignored },
        { "", Kind::Ignored },
        { "    ", Kind::Ignored },
        { "HELLO world", Kind::Ignored },
    };
    for (const ProtocolCase& expected : cases) {
        SCOPED_TRACE(expected.line);
        SetupLine line = readSetupLine(expected.line);
        EXPECT_EQ(line.kind, expected.kind);
        EXPECT_EQ(line.step, expected.step);
        // Allows for the last bits that a division by 100 may round differently from the literal.
        EXPECT_DOUBLE_EQ(line.progress, expected.progress);
        EXPECT_EQ(line.text, expected.text);
    }
}

} // namespace
} // namespace kelvane
