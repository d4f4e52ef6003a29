/*
 * Pins down two kinds of text helper. appendPadded and appendRightAligned bring text to a column
 * width with spaces after or before it. quotedPath quotes a path for a message. The column cases
 * cover text narrower than, as wide as and wider than its width, plus empty text and a zero width.
 * The path cases compare the two PathBackslash modes, which differ only in whether a backslash is
 * escaped, and show how a long path is cut and followed by its byte count.
 */
#include "model/text_rules.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

using namespace travix;

namespace {

struct ColumnCase {
    const char* name;
    std::string_view text;
    std::size_t width;
    std::string padded;       // after "|"
    std::string rightAligned; // after "|"
};

void PrintTo(const ColumnCase& c, std::ostream* os) {
    *os << c.name;
}

class Column : public testing::TestWithParam<ColumnCase> {};

// Appended after what the line holds, which stays as it is.
TEST_P(Column, TakesItsWidthOrItsTextWhole) {
    const ColumnCase& c = GetParam();
    std::string padded = "|";
    // The width counts only the appended text, so the leading "|" is not part of the column:
    // "TOFF" in 7 gains three spaces.
    appendPadded(padded, c.text, c.width);
    EXPECT_EQ(padded, "|" + c.padded);
    std::string aligned = "|";
    appendRightAligned(aligned, c.text, c.width);
    EXPECT_EQ(aligned, "|" + c.rightAligned);
}

// The width is a minimum, not a cap: text wider than its column is appended whole, with no space
// and no cut.
INSTANTIATE_TEST_SUITE_P(
    TextRules, Column,
    testing::Values(
        ColumnCase{"Text_narrower_than_its_column", "TOFF", 7, "TOFF   ", "   TOFF"},
        ColumnCase{"Text_as_wide_as_its_column_gets_no_space", "SEIMIN", 6, "SEIMIN", "SEIMIN"},
        ColumnCase{"Text_wider_than_its_column_is_not_cut", "0 -> 248", 4, "0 -> 248", "0 -> 248"},
        ColumnCase{"Empty_text_fills_its_column", "", 3, "   ", "   "},
        ColumnCase{"Column_of_no_width", "CS", 0, "CS", "CS"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PathCase {
    const char* name;
    std::string path;
    std::string asEscaped;   // where a backslash is a byte like any other
    std::string asSeparator; // where it separates folders
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class QuotedPath : public testing::TestWithParam<PathCase> {};

// Both modes must agree on everything but the backslash. In the control-character case, ESC,
// newline and each byte above ASCII become escapes either way. Only "C:\x" differs, with its
// backslash doubled in one mode and kept in the other.
TEST_P(QuotedPath, ShowsASeparatorBackslashAsItselfAndEscapesTheRest) {
    const PathCase& c = GetParam();
    EXPECT_EQ(quotedPath(c.path, PathBackslash::Escaped), c.asEscaped);
    EXPECT_EQ(quotedPath(c.path, PathBackslash::Separator), c.asSeparator);
}

// The last case shows that the limit counts shown characters and that an escape is not split. The
// path holds 1023 'a', a backslash and 'b', 1025 bytes in all. As a separator, the backslash is
// the 1024th shown character and stays. Escaped, it would take two characters and pass 1024, so
// the text stops after the a's. Either way the suffix gives the path's own length, 1025.
INSTANTIATE_TEST_SUITE_P(
    TextRules, QuotedPath,
    testing::Values(PathCase{"Slashes_as_they_are", "build/motor.travix", "\"build/motor.travix\"",
                             "\"build/motor.travix\""},
                    PathCase{"Backslashes_of_a_Windows_path", "C:\\users\\me\\motor.travix",
                             "\"C:\\\\users\\\\me\\\\motor.travix\"",
                             "\"C:\\users\\me\\motor.travix\""},
                    PathCase{"Quote_escaped_either_way", "a\"b", "\"a\\\"b\"", "\"a\\\"b\""},
                    PathCase{"Control_characters_and_bytes_beyond_ASCII_escaped_either_way",
                             "C:\\x\x1B[2J\n\xE6\x8C\xAF", "\"C:\\\\x\\x1B[2J\\n\\xE6\\x8C\\xAF\"",
                             "\"C:\\x\\x1B[2J\\n\\xE6\\x8C\\xAF\""},
                    PathCase{"Cut_only_past_a_thousand_and_twenty_four_characters",
                             std::string(1023, 'a') + "\\b",
                             "\"" + std::string(1023, 'a') + "\"... (1025 bytes)",
                             "\"" + std::string(1023, 'a') + "\\\"... (1025 bytes)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
