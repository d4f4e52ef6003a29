// decode's input lines in the forms besides a bare datagram: a register
// file's lines and the lines of sigrok-cli's SPI decoder, and --changes.
#include "model/capture_line.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits the text at each newline and parses every line as one JSON object, so a line that is not
// JSON throws and fails the test. A trailing newline adds no empty line, because getline stops at
// end of stream. An empty text gives an empty vector.
std::vector<nlohmann::json> jsonLines(const std::string& text) {
    std::vector<nlohmann::json> objects;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        objects.push_back(nlohmann::json::parse(line));
    return objects;
}

// One standard input line and the datagram decode should print for it. The name becomes the test
// name through the lambda at the end of the instantiation, so it may hold only letters, digits and
// underscores.
struct LineFormCase {
    const char* name;
    std::string line;
    // Six upper-case hex digits for a 20-bit word, or eight when bits above 20 are set. For
    // example, "spi-12: 0c 7f 1f" is expected as "0C7F1F" and "FF F8 01 80" as "FFF80180".
    std::string datagram; // as decode prints it
    // A transfer line without class: read as MOSI, with the note that says so.
    bool takenAsMosi = false;
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const LineFormCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeLineForm : public testing::TestWithParam<LineFormCase> {};

TEST_P(DecodeLineForm, GivesTheDatagramOfTheLine) {
    const ToolRun run = runTool({"decode", "--json"}, GetParam().line + "\n");
    EXPECT_EQ(run.err, GetParam().takenAsMosi
                           ? "travix-datagram: standard input line 1: note: " +
                                 std::string(travix::ClasslessTransferNote) + "\n"
                           : "");
    EXPECT_EQ(run.status, 0);
    const std::vector<nlohmann::json> objects = jsonLines(run.out);
    // ASSERT stops the test before objects[0] is indexed on an empty vector, and the raw output is
    // streamed so that a wrong object count can be diagnosed.
    ASSERT_EQ(objects.size(), 1u) << run.out;
    EXPECT_EQ(objects[0]["datagram"], GetParam().datagram);
    EXPECT_EQ(objects[0]["line"], 1);
}

// Space-separated tokens are read as bytes and joined in order, so "08 01 80" gives 080180 and
// carries the MOSI note. A single token is one word, padded to six digits without a note, so
// "80180" gives 080180. A leading sample range and white space around the line, including a
// trailing carriage return, are skipped. A register-file line is a name and a value, in any case,
// with an optional 0x and a trailing # comment.
INSTANTIATE_TEST_SUITE_P(
    Lines, DecodeLineForm,
    testing::Values(
        LineFormCase{"Transfer_of_three_bytes", "spi-1: 08 01 80", "080180", true},
        LineFormCase{"Transfer_of_four_bytes_keeps_bits_31_to_20", "spi-1: FF F8 01 80", "FFF80180",
                     true},
        LineFormCase{"Transfer_in_lower_case_of_another_instance", "spi-12: 0c 7f 1f", "0C7F1F",
                     true},
        LineFormCase{"Transfer_with_one_digit_bytes", "spi-1: 0 0 8", "000008", true},
        LineFormCase{"Word_of_twenty_bits", "spi-1: 80180", "080180"},
        LineFormCase{"Word_of_thirty_two_bits", "spi-1: FFF80180", "FFF80180"},
        LineFormCase{"Capture_line_with_white_space_around", "  spi-1:  08 01 80\r", "080180",
                     true},
        LineFormCase{"Capture_line_with_its_samples", "10-62 spi-1: 08 01 80", "080180", true},
        LineFormCase{"Register_file_line", "CHOPCONF 080180", "080180"},
        LineFormCase{"Register_file_line_any_case_with_0x_and_comment",
                     "sgcsconf\t0x0C7F1F  # SFILT=0 SGT=-1 CS=31", "0C7F1F"},
        LineFormCase{"Register_file_line_as_the_window_writes_it",
                     "DRVCTRL  000008  # INTPOL=0 DEDGE=0 MRES=\"Fullstep\"", "000008"}),
    [](const auto& info) { return std::string(info.param.name); });

struct MalformedLineCase {
    const char* name;
    std::string line;
    std::string message;
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const MalformedLineCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeMalformedLine : public testing::TestWithParam<MalformedLineCase> {};

// The bad line sits between the good lines "8" and "80180". This shows that an error costs only
// its own line: decoding goes on, the neighbours still give 000008 and 080180, and the exit status
// becomes 1.
TEST_P(DecodeMalformedLine, IsAnErrorForThatLineOnly) {
    const ToolRun run = runTool({"decode", "--json"}, "8\n" + GetParam().line + "\n80180\n");
    EXPECT_EQ(run.err, "travix-datagram: standard input line 2: " + GetParam().message + "\n");
    EXPECT_EQ(run.status, 1);
    const std::vector<nlohmann::json> objects = jsonLines(run.out);
    // There is one object per input line, the failed line included, so the objects keep their line
    // order.
    ASSERT_EQ(objects.size(), 3u) << run.out;
    EXPECT_EQ(objects[0]["datagram"], "000008");
    // The whole object is compared, so the error object must hold only "line" and "error", with no
    // datagram.
    EXPECT_EQ(objects[1], (nlohmann::json{{"line", 2}, {"error", GetParam().message}}));
    EXPECT_EQ(objects[2]["datagram"], "080180");
}

// The tail shared by errors for transfers under 20 bits. The case below puts "the transfer holds
// 16" before it, because two bytes give 16 bits.
const std::string TooFewBits = " bits, fewer than a datagram's 20; a 20-bit transfer split into "
                               "bytes loses its last bits: decode it with wordsize=20";

// Five bytes are 40 bits, more than the 32 one line can hold, so the daisy-chain note gets "40".
// "08 180" fails on its three-digit token, and "08" alone is rejected because two digits could be
// a byte or a word. A sample range without an spi instance is read as a bare datagram, so the
// whole line is quoted. A register-file word must select the named register: 080180 selects
// CHOPCONF. RSENSE accepts only non-negative ohms written with ".".
INSTANTIATE_TEST_SUITE_P(
    Lines, DecodeMalformedLine,
    testing::Values(
        MalformedLineCase{"Transfer_of_five_bytes", "spi-1: FF 00 08 01 80",
                          travix::daisyChainNote("40") +
                              " A line holds one chip's datagram of at most 32 bits: decode the "
                              "chain with the protocol decoder travix"},
        MalformedLineCase{"Twenty_bit_transfer_cut_into_bytes", "spi-1: 80 18",
                          "the transfer "
                          "holds 16" +
                              TooFewBits},
        MalformedLineCase{"Transfer_token_beyond_a_byte", "spi-1: 08 180",
                          "\"180\" is not a byte: a transfer of several words is read as bytes, "
                          "two hexadecimal digits each"},
        MalformedLineCase{"Transfer_token_not_hexadecimal", "spi-1: 08 0G 80",
                          "\"0G\" is not a byte: a transfer of several words is read as bytes, "
                          "two hexadecimal digits each"},
        MalformedLineCase{"Word_beyond_32_bits", "spi-1: 123456789",
                          "\"123456789\" is not a datagram: expected hexadecimal digits, at most "
                          "FFFFFFFF"},
        MalformedLineCase{"Word_of_two_digits_may_be_a_byte", "spi-1: 08",
                          "a word of two digits may be a single byte (the spi decoder's word size "
                          "8) or a small word, and nothing before it in the capture tells which: "
                          "give --wordsize 20 or 24, the spi decoder's word size"},
        MalformedLineCase{"Single_bit_without_class", "spi-1: 1",
                          "a single bit of the spi decoder is no datagram; " +
                              std::string(travix::UnambiguousCaptureOptions)},
        MalformedLineCase{"Capture_line_without_data",
                          "spi-1:", "the capture line holds no data after \"spi-1:\""},
        MalformedLineCase{"Capture_line_with_its_samples_without_data",
                          "10-62 spi-1:", "the capture line holds no data after \"10-62 spi-1:\""},
        MalformedLineCase{"Sample_range_without_an_instance", "10-62 08 01 80",
                          "\"10-62 08 01 80\" is not a datagram: expected hexadecimal digits, at "
                          "most FFFFFFFF"},
        MalformedLineCase{"Register_name_that_its_word_does_not_select", "DRVCONF 080180",
                          "\"080180\" selects CHOPCONF, not DRVCONF"},
        MalformedLineCase{"Register_file_word_that_selects_none", "drvctrl 4FFFF",
                          "\"4FFFF\" selects no register, not DRVCTRL"},
        MalformedLineCase{"Register_name_without_a_word", "SMARTEN",
                          "SMARTEN needs a datagram after its name"},
        MalformedLineCase{"Register_file_line_with_two_values", "SMARTEN 0A0000 0A0001",
                          "\"0A0001\" follows the value; a line holds one name and one value"},
        MalformedLineCase{"Sense_resistance_below_0", "RSENSE -0.33",
                          "\"-0.33\" is not a resistance: expected ohms, at least 0, with \".\" "
                          "as decimal separator, such as 0.33"},
        MalformedLineCase{"Sense_resistance_with_a_comma", "RSENSE 0,33",
                          "\"0,33\" is not a resistance: expected ohms, at least 0, with \".\" "
                          "as decimal separator, such as 0.33"}),
    [](const auto& info) { return std::string(info.param.name); });

// RSENSE holds no datagram: decode prints nothing for it, as for a comment,
// and the JSON stream keeps one object per datagram.
TEST(DecodeRegisterFile, SenseResistancePrintsNothing) {
    // Both lines are accepted silently: the second one is in lower case and uses exponent notation
    // (1e-1). No output, no error and status 0 show that neither line yields a datagram.
    const ToolRun run = runTool({"decode", "--json"}, "RSENSE 0.33\nrsense 1e-1\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// The file that encode writes is the file the window saves: the register
// file of the five words with their settings in comments. Decoding it gives
// the words that encode prints.
TEST(DecodeRegisterFile, WholeFileFromEncodeDecodesToItsFiveWords) {
    // The same settings go to both encode runs, so the register file and the word listing describe
    // one configuration.
    const std::vector<std::string> settings{"MRES=16", "TOFF=4", "CS=20", "VSENSE=165"};
    // Only the file run gets --rsense 0.15. Because the decoded file must give exactly the five
    // listed words, whatever that option adds to the file must produce no datagram.
    std::vector<std::string> fileArgs{"encode", "--register-file", "--rsense", "0.15"};
    fileArgs.insert(fileArgs.end(), settings.begin(), settings.end());
    const ToolRun file = runTool(fileArgs);
    // If encode failed, decoding its empty output would give an empty list, which is a misleading
    // mismatch, so the test stops here.
    ASSERT_EQ(file.status, 0) << file.err;
    std::vector<std::string> wordArgs{"encode"};
    wordArgs.insert(wordArgs.end(), settings.begin(), settings.end());
    // Without a register name, encode prints the five-word listing with one "NAME HEX BINARY" line
    // per register.
    const ToolRun words = runTool(wordArgs);

    const ToolRun run = runTool({"decode", "--json"}, file.out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> decoded;
    for (const nlohmann::json& object : jsonLines(run.out))
        decoded.push_back(object["datagram"]);
    std::vector<std::string> encoded;
    std::istringstream lines(words.out);
    // Reads whitespace-separated triples until the text ends and keeps only the hex column, in
    // register order.
    for (std::string name, hex, binary; lines >> name >> hex >> binary;)
        encoded.push_back(hex);
    // The words are compared in order, so the file must list them in the listing's register order.
    // The size check keeps two empty results from passing as equal.
    EXPECT_EQ(decoded, encoded);
    EXPECT_EQ(decoded.size(), 5u);
}

struct ChangesCase {
    const char* name;
    // The whole standard input, including line ends; it may mix capture lines and bare datagrams.
    std::string input;
    // Per datagram, the fields printed, in order.
    std::vector<std::vector<std::string>> fields;
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const ChangesCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeChanges : public testing::TestWithParam<ChangesCase> {};

// Collects the keys of the object's "settings" member. nlohmann::json's default object type is a
// std::map, so items() yields the keys sorted, not in the order the tool wrote them.
std::vector<std::string> fieldsOf(const nlohmann::json& object) {
    std::vector<std::string> fields;
    for (const auto& [field, setting] : object["settings"].items())
        fields.push_back(field);
    return fields;
}

// With --changes, each datagram shows only the settings that differ from the last write of the
// same register, and a register's first write shows all of them. The run must exit 0, and its
// standard error is printed if it does not.
TEST_P(DecodeChanges, PrintsOnlyWhatChangedSinceTheRegistersLastWrite) {
    const ToolRun run = runTool({"decode", "--json", "--changes"}, GetParam().input);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::vector<std::string>> fields;
    for (const nlohmann::json& object : jsonLines(run.out))
        fields.push_back(fieldsOf(object));
    // JSON objects list their members in key order.
    std::vector<std::vector<std::string>> expected = GetParam().fields;
    // Sorting each expected list matches the sorted key order that fieldsOf yields.
    for (std::vector<std::string>& each : expected)
        std::sort(each.begin(), each.end());
    EXPECT_EQ(fields, expected);
}

// In the third case, 8 and 208 are both DRVCTRL words that differ only in 0x200, so the second one
// shows INTPOL alone. 0C0014 sets CS to 20 against 0C0000, and 80184 changes TOFF against 80180,
// even with other registers written in between. In the last case, 80184 and 84184 differ only in
// bit 14 (0x4000). The second word shows CHM together with FDMODE, OFFSET and TFD, which the first
// word's mode did not show.
INSTANTIATE_TEST_SUITE_P(
    Captures, DecodeChanges,
    testing::Values(ChangesCase{"First_write_of_a_register_prints_every_setting",
                                "spi-1: 00 00 08\n",
                                {{"INTPOL", "DEDGE", "MRES"}}},
                    ChangesCase{"Microsteps_changed_then_nothing",
                                "spi-1: 00 00 08\nspi-1: 00 00 04\nspi-1: 00 00 04\n",
                                {{"INTPOL", "DEDGE", "MRES"}, {"MRES"}, {}}},
                    ChangesCase{"Each_register_against_its_own_last_write",
                                "8\n80180\n0C0000\n0C0014\n80184\n208\n",
                                {{"INTPOL", "DEDGE", "MRES"},
                                 {"TBL", "CHM", "RNDTF", "TOFF", "HDEC", "HEND", "HSTR"},
                                 {"SFILT", "SGT", "CS"},
                                 {"CS"},
                                 {"TOFF"},
                                 {"INTPOL"}}},
                    ChangesCase{"Chopper_mode_switch_prints_the_other_modes_settings",
                                "80184\n84184\n",
                                {{"TBL", "CHM", "RNDTF", "TOFF", "HDEC", "HEND", "HSTR"},
                                 {"CHM", "FDMODE", "OFFSET", "TFD"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Text output separates blocks with a blank line. Cutting after the first "\n\n" drops the full
// block of the first write and keeps the other two: the second write reports TOFF 0 -> 4 with its
// code, and the third, identical to the second, says that nothing changed.
TEST(DecodeChanges, TextSaysWhenAWriteChangesNothing) {
    const ToolRun run = runTool({"decode", "--changes"}, "80180\n80184\n80184\n");
    EXPECT_EQ(run.out.substr(run.out.find("\n\n") + 2),
              "080184: CHOPCONF\n"
              "  TOFF    EditChopConfTOff           0 -> 4  code:4\n"
              "\n"
              "080184: CHOPCONF\n"
              "  No setting changed.\n");
    EXPECT_EQ(run.status, 0);
}

} // namespace
