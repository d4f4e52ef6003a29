/*
 * Drives the decode command, mostly through runTool with arguments and standard input, and checks
 * what it writes and the status it ends with. The suites cover lines of text, quoting a bad input
 * safely, the line-length limit, HEX operands and the dash, and usage errors. They also cover JSON
 * objects per line, reading a CSV column, the order of output and messages, failing streams, chip
 * replies, and SPI transfer captures with --changes. Tests that need their own streams call
 * travix::cli::runTool directly with string_view arguments and the streams to use, and take the
 * status from its return value. The shared expected blocks are joined with blank lines, as decode
 * separates datagrams.
 */
#include "tool_run.h"

#include "cli/tool.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One stream case: the whole standard input, and the exact standard output, standard error and
// status expected for it.
struct DecodeStreamCase {
    const char* name;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const DecodeStreamCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeStream : public testing::TestWithParam<DecodeStreamCase> {};

TEST_P(DecodeStream, PrintsEveryGoodLineAndReportsTheBadOnesByNumber) {
    const DecodeStreamCase& c = GetParam();
    const ToolRun run = runTool({"decode"}, c.input);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
}

// Each row: field, control, the value as the window shows it, the code as the
// field holds it and, for lists, the entry's caption.
const std::string Chopconf80180Rows =
    "  TBL     CbChopConfTbl                #0  code:0    \"16 clocks\"\n"
    "  CHM     CbChopConfChm                 0  code:0    \"standard\"\n"
    "  RNDTF   CheckChopConfRndTf            0  code:0\n"
    "  TOFF    EditChopConfTOff              0  code:0\n"
    "  HDEC    CbChopConfHDec               #0  code:0    \"16 clocks\"\n"
    "  HEND    EditChopConfHEnd              0  code:3\n"
    "  HSTR    EditChopConfHStart            1  code:0\n";

// The rows are kept apart from their heading so that FFF80180, a word with bits 31..20 set, can
// reuse them under its own heading.
const std::string Chopconf80180 = "080180: CHOPCONF\n" + Chopconf80180Rows;

// For a list, the value column is # and the entry's index, not the code: MRES code 8 shows as #0
// "Fullstep".
const std::string DrvctrlFullstep =
    "000008: DRVCTRL\n"
    "  INTPOL  CheckDrvCtrlIntpol            0  code:0\n"
    "  DEDGE   CheckDrvCtrlDEdge             0  code:0\n"
    "  MRES    CbDrvCtrlMRes                #0  code:8    \"Fullstep\"\n";

// MRES code 15 has no list entry, so the value column repeats the code and the caption reads (no
// entry); this word also draws the coil-current note.
const std::string Drvctrl3FFFF = "03FFFF: DRVCTRL\n"
                                 "  INTPOL  CheckDrvCtrlIntpol            1  code:1\n"
                                 "  DEDGE   CheckDrvCtrlDEdge             1  code:1\n"
                                 "  MRES    CbDrvCtrlMRes           code:15  code:15   (no entry)\n"
                                 "  This can also be coil current data.\n";

// SGT shows -1 for code 127, so the value column can differ from the code for a number field too.
const std::string Sgcsconf = "0C7F1F: SGCSCONF\n"
                             "  SFILT   CheckSGSConfSFilt             0  code:0\n"
                             "  SGT     EditSGSConfSGT               -1  code:127\n"
                             "  CS      EditSGSConfCurrentScale      31  code:31\n";

// The tail of every not-a-datagram message; each case puts the opening quote and the bad text
// before it.
const std::string NotADatagram =
    "\" is not a datagram: expected hexadecimal digits, at most FFFFFFFF\n";

// Line numbers count comments and blank lines too. A # starts a comment only after white space,
// never inside a token. CR, CR LF, a last line without a line end and a leading byte order mark
// are all accepted. A 0b prefix takes binary only with at least 8 digits, and 20 bare binary
// digits are read as binary with a note. Set bits 31..20 add a line after the settings.
INSTANTIATE_TEST_SUITE_P(
    Lines, DecodeStream,
    testing::Values(
        DecodeStreamCase{
            "Registers_with_captions_and_coil_current_note", "80180\n8\n3FFFF\nC7F1F\n",
            Chopconf80180 + "\n" + DrvctrlFullstep + "\n" + Drvctrl3FFFF + "\n" + Sgcsconf, "", 0},
        DecodeStreamCase{"Comments_blank_lines_prefixes_and_white_space_are_skipped",
                         "# captured on SPI\n\n   \n  0x80180  \n0X8 # fullstep\r\n\t3ffff\n",
                         Chopconf80180 + "\n" + DrvctrlFullstep + "\n" + Drvctrl3FFFF, "", 0},
        DecodeStreamCase{"Word_that_selects_no_register_is_said_so", "4FFFF\n7ffff\n",
                         "04FFFF: selects no register\n\n07FFFF: selects no register\n", "", 0},
        DecodeStreamCase{"Malformed_lines_are_numbered_counting_comments_and_blanks",
                         "# header\n8\nxyz\n\n123456789\n0x\n80180\n",
                         DrvctrlFullstep + "\n" + Chopconf80180,
                         "travix-datagram: standard input line 3: \"xyz" + NotADatagram +
                             "travix-datagram: standard input line 5: \"123456789" + NotADatagram +
                             "travix-datagram: standard input line 6: \"0x" + NotADatagram,
                         1},
        DecodeStreamCase{"Datagram_with_inner_space_or_sign_is_malformed", "80 180\n-8\n+8\n", "",
                         "travix-datagram: standard input line 1: \"80 180" + NotADatagram +
                             "travix-datagram: standard input line 2: \"-8" + NotADatagram +
                             "travix-datagram: standard input line 3: \"+8" + NotADatagram,
                         1},
        DecodeStreamCase{"Empty_input_prints_nothing", "", "", "", 0},
        DecodeStreamCase{"Hash_inside_a_token_is_no_comment", "08B6#6B\n8#\n8 #6B\n\t#x\n",
                         DrvctrlFullstep,
                         "travix-datagram: standard input line 1: \"08B6#6B" + NotADatagram +
                             "travix-datagram: standard input line 2: \"8#" + NotADatagram,
                         1},
        DecodeStreamCase{"CR_only_and_CR_LF_line_ends_and_a_byte_order_mark",
                         "\xEF\xBB\xBF"
                         "8\r80180\r\nxyz\r\r3FFFF",
                         DrvctrlFullstep + "\n" + Chopconf80180 + "\n" + Drvctrl3FFFF,
                         "travix-datagram: standard input line 3: \"xyz" + NotADatagram, 1},
        DecodeStreamCase{"Last_line_without_line_end", "80180\n8",
                         Chopconf80180 + "\n" + DrvctrlFullstep, "", 0},
        DecodeStreamCase{"Binary_text_after_0b_as_encode_prints_it",
                         "0b10000000000110000000\n0B00000000000000001000\n",
                         Chopconf80180 + "\n" + DrvctrlFullstep, "", 0},
        DecodeStreamCase{
            "Twenty_binary_digits_are_the_display_s_binary_text_noted_where_hex_reads_too",
            "00000000000000001000\n10000000000110000000\n", DrvctrlFullstep + "\n" + Chopconf80180,
            "travix-datagram: standard input line 1: note: \"00000000000000001000\" is read as "
            "the register display's binary text, 000008; hexadecimal digits that many need the "
            "prefix 0x\n",
            0},
        DecodeStreamCase{"Short_0b_text_stays_hexadecimal_with_a_note", "0B0000\n",
                         "0B0000: SMARTEN\n"
                         "  SEIMIN  CbSmartEnSEIMin               0  code:0    \"1/2 CS\"\n"
                         "  SEDN    CbSmartEnSEDN                #0  code:0    \"32\"\n"
                         "  SEMAX   EditSmartEnSEMax              0  code:0\n"
                         "  SEUP    CbSmartEnSEUP                #0  code:0    \"1\"\n"
                         "  SEMIN   EditSmartEnSEMin              0  code:0\n",
                         "travix-datagram: standard input line 1: note: \"0B0000\" is read as "
                         "hexadecimal 0B0000; binary text has at least 8 digits after 0b\n"
                         "travix-datagram: standard input line 1: note: 0B0000: bit 16 holds no "
                         "setting\n",
                         0},
        DecodeStreamCase{"Binary_text_beyond_32_bits", "0b100000000000000000000000000000000\n", "",
                         "travix-datagram: standard input line 1: "
                         "\"0b100000000000000000000000000000000\" is not "
                         "a datagram: expected hexadecimal digits, at most FFFFFFFF (binary text "
                         "has at most 32 digits)\n",
                         1},
        DecodeStreamCase{"Bits_31_to_20_are_noted", "FFF80180\nC4FFFF\n",
                         "FFF80180: CHOPCONF\n" + Chopconf80180Rows +
                             "  Bits 31..20 are set; the chip ignores them.\n\n"
                             "C4FFFF: selects no register\n"
                             "  Bits 31..20 are set; the chip ignores them.\n",
                         "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// What reaches standard error of a bad input: its bytes escaped, so that no
// control character or escape sequence acts on the terminal, and cut short.
struct EscapedInputCase {
    const char* name;
    std::string input;
    // How the input must appear in the message: quoted, escaped and possibly cut.
    std::string quotedInput;
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const EscapedInputCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeMessage : public testing::TestWithParam<EscapedInputCase> {};

TEST_P(DecodeMessage, QuotesTheBadInputEscapedAndCut) {
    const ToolRun run = runTool({"decode"}, GetParam().input + "\n");
    EXPECT_EQ(run.err, "travix-datagram: standard input line 1: " + GetParam().quotedInput +
                           " is not a datagram: expected hexadecimal digits, at most FFFFFFFF\n");
    EXPECT_EQ(run.status, 1);
}

// Bytes beyond ASCII are escaped one by one, not as characters. The cut keeps at most 40
// characters of the escaped text and reports the raw byte count. In the last case, the 39 Gs are
// followed by \x01, whose four-character escape would pass 40, so it is left out whole and 41
// bytes are counted.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DecodeMessage,
    testing::Values(EscapedInputCase{"Escape_sequence", "\x1B[2J\x1B]0;owned\x07",
                                     "\"\\x1B[2J\\x1B]0;owned\\x07\""},
                    EscapedInputCase{"Tab_NUL_and_DEL", std::string("8\t\0\x7F", 4) + "9",
                                     "\"8\\t\\x00\\x7F9\""},
                    EscapedInputCase{"Quote_and_backslash", "8\"\\9", "\"8\\\"\\\\9\""},
                    EscapedInputCase{"Beyond_ASCII_byte_by_byte", "8\u00E9\u202E",
                                     "\"8\\xC3\\xA9\\xE2\\x80\\xAE\""},
                    EscapedInputCase{"Long_text_cut_after_40_characters", std::string(100, 'G'),
                                     "\"" + std::string(40, 'G') + "\"... (100 bytes)"},
                    EscapedInputCase{"Cut_never_splits_an_escape", std::string(39, 'G') + "\x01G",
                                     "\"" + std::string(39, 'G') + "\"... (41 bytes)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeStreamLimits, LineBeyondTheLimitIsRefusedAndTheNextStillDecoded) {
    const ToolRun run = runTool({"decode"}, std::string(70000, '0') + "8\n80180\n");
    EXPECT_EQ(run.out, Chopconf80180);
    EXPECT_EQ(run.err,
              "travix-datagram: standard input line 1: the line is longer than 65536 bytes\n");
    EXPECT_EQ(run.status, 1);
}

TEST(DecodeArguments, DecodesOperandsInsteadOfInputAndNumbersThemOnError) {
    // With operands, standard input is not read, so its 80180 never appears. A bad operand is
    // numbered by its place among the operands, so G is argument 2, and the operands after it
    // still decode.
    const ToolRun run = runTool({"decode", "0x8", "G", "0C7F1F"}, "80180\n");
    EXPECT_EQ(run.out, DrvctrlFullstep + "\n" + Sgcsconf);
    EXPECT_EQ(run.err, "travix-datagram: argument 2: \"G" + NotADatagram);
    EXPECT_EQ(run.status, 1);
}

TEST(DecodeArguments, FullWidthWordKeepsItsDigitsAndIgnoresBits31To20) {
    // The heading keeps all eight digits, FFFFFFFF, while the register and its settings, such as
    // RDSEL 3, come from bits 19..0.
    const ToolRun run = runTool({"decode", "FFFFFFFF"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "FFFFFFFF: DRVCONF");
    EXPECT_NE(run.out.find("RDSEL   CbDrvConfRdSel                3  code:3    \"3  - Reserved\""),
              std::string::npos);
}

TEST(DecodeArguments, DashReadsStandardInputInItsPlace) {
    // The dash reads all of standard input at its own position, so the CHOPCONF block falls
    // between the two operands' blocks.
    const ToolRun run = runTool({"decode", "0x8", "-", "C7F1F"}, "80180\n");
    EXPECT_EQ(run.out, DrvctrlFullstep + "\n" + Chopconf80180 + "\n" + Sgcsconf);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(runTool({"decode", "-"}, "8\n").out, DrvctrlFullstep);
}

struct DecodeUsageCase {
    const char* name;
    std::vector<std::string> args;
    std::string err;
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const DecodeUsageCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeUsage : public testing::TestWithParam<DecodeUsageCase> {};

TEST_P(DecodeUsage, IsAUsageErrorWithNothingOnStandardOutput) {
    // Standard input holds a valid datagram, so the empty standard output shows that a usage error
    // stops the command before anything is decoded.
    const ToolRun run = runTool(GetParam().args, "8\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "travix-datagram: " + GetParam().err + "\n");
    EXPECT_EQ(run.status, 2);
}

// An unknown option is quoted with the same escaping as bad input. --csv takes a header name or a
// column number counted from 1, and allows no HEX operands. --wordsize takes only 20 or 24.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, DecodeUsage,
    testing::Values(
        DecodeUsageCase{"Unknown_option", {"decode", "--xml", "8"}, "unknown option --xml"},
        DecodeUsageCase{
            "Unknown_option_escaped", {"decode", "--\x1B[31m"}, "unknown option --\\x1B[31m"},
        DecodeUsageCase{"Standard_input_twice",
                        {"decode", "-", "-"},
                        "standard input (-) can be read only once"},
        DecodeUsageCase{
            "CSV_with_datagram_operands",
            {"decode", "--csv", "2", "8"},
            "--csv reads lines of standard input or --input FILE; give no HEX operands"},
        DecodeUsageCase{"CSV_column_0",
                        {"decode", "--csv", "0"},
                        "--csv takes a column's header name or its number, 1 for the first, not "
                        "\"0\""},
        DecodeUsageCase{"CSV_without_column", {"decode", "--csv"}, "--csv needs a value"},
        DecodeUsageCase{"Word_size_between_the_frames",
                        {"decode", "--wordsize", "22"},
                        "--wordsize takes 20 or 24, not \"22\""},
        DecodeUsageCase{"Word_size_of_no_number",
                        {"decode", "--wordsize", "2O"},
                        "--wordsize takes 20 or 24, not \"2O\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Parses each line of text as one JSON value; a line that is not valid JSON makes
// nlohmann::json::parse throw, which fails the test.
std::vector<nlohmann::json> jsonLines(const std::string& text) {
    std::vector<nlohmann::json> objects;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        objects.push_back(nlohmann::json::parse(line));
    return objects;
}

TEST(DecodeJson, OneObjectPerLineWithSettingsByFieldAndErrorsInPlace) {
    const ToolRun run =
        runTool({"decode", "--json"}, "849F5\n# skipped\nbag\n3FFFF\n8\n4FFFF\nE0240\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "travix-datagram: standard input line 3: \"bag" + NotADatagram);
    std::vector<nlohmann::json> objects = jsonLines(run.out);
    ASSERT_EQ(objects.size(), 6u);
    EXPECT_EQ(objects[1], (nlohmann::json{{"line", 3},
                                          {"error", "\"bag\" is not a datagram: expected "
                                                    "hexadecimal digits, at most FFFFFFFF"}}));
    // With the error object removed, the other objects keep their own input line numbers: 1, 4, 5,
    // 6 and 7.
    objects.erase(objects.begin() + 1);
    for (std::size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(objects[i]["line"], (std::vector<int>{1, 4, 5, 6, 7}[i]));

    const nlohmann::json& chopconf = objects[0];
    EXPECT_EQ(chopconf["datagram"], "0849F5");
    EXPECT_EQ(chopconf["word"], 0x849F5);
    EXPECT_EQ(chopconf["register"], "CHOPCONF");
    EXPECT_FALSE(chopconf.contains("coilCurrent"));
    const nlohmann::json& settings = chopconf["settings"];
    EXPECT_EQ(settings.size(), 7u); // constant off-time mode: no HDEC, HEND, HSTR
    EXPECT_EQ(
        settings["CHM"],
        (nlohmann::json{
            {"control", "CbChopConfChm"}, {"value", 1}, {"code", 1}, {"caption", "const. Toff"}}));
    EXPECT_EQ(settings["TFD"]["caption"], "15 - 480 clk");
    EXPECT_EQ(settings["TFD"]["code"], 15);
    // OFFSET has value 0 for code 3, so JSON carries the value beside the code just as the text
    // output does.
    EXPECT_EQ(
        settings["OFFSET"],
        (nlohmann::json{{"control", "EditChopConfSineWaveOffset"}, {"value", 0}, {"code", 3}}));
    EXPECT_EQ(settings["TOFF"]["value"], 5);
    EXPECT_FALSE(settings.contains("HEND"));

    const nlohmann::json& coil = objects[1];
    // MRES code 15 with no list entry gives value -7 and a null caption; coilCurrent and note mark
    // the word's other reading.
    EXPECT_EQ(coil["settings"]["MRES"]["value"], -7);
    EXPECT_EQ(coil["settings"]["MRES"]["code"], 15);
    EXPECT_TRUE(coil["settings"]["MRES"]["caption"].is_null());
    EXPECT_EQ(coil["coilCurrent"], true);
    EXPECT_EQ(coil["note"], "This can also be coil current data.");

    EXPECT_EQ(objects[2]["coilCurrent"], false);
    EXPECT_FALSE(objects[2].contains("note"));
    EXPECT_EQ(objects[2]["settings"]["MRES"]["caption"], "Fullstep");

    // A word that selects no register has a null register and no settings key at all.
    EXPECT_EQ(objects[3],
              (nlohmann::json{
                  {"line", 6}, {"datagram", "04FFFF"}, {"word", 0x4FFFF}, {"register", nullptr}}));

    // Captions reach JSON in UTF-8.
    EXPECT_EQ(objects[4]["settings"]["TS2G"]["caption"], "2 - 1.25\u00B5s");
    EXPECT_EQ(objects[4]["settings"]["VSENSE"]["caption"], "165mV");
}

} // namespace

namespace {

TEST(DecodeJson, OperandsCarryTheirArgumentNumberAndHighBitsAreGiven) {
    // Operands carry argument instead of line, and an error object keeps its argument number.
    // ignoredBits gives bits 31..20 as eight hex digits and appears only when some of them are
    // set; FFF00008 still decodes with MRES "Fullstep".
    const ToolRun run = runTool({"decode", "--json", "8", "x", "FFF00008"});
    const std::vector<nlohmann::json> objects = jsonLines(run.out);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]["argument"], 1);
    EXPECT_FALSE(objects[0].contains("line"));
    EXPECT_FALSE(objects[0].contains("ignoredBits"));
    EXPECT_EQ(objects[1]["argument"], 2);
    EXPECT_TRUE(objects[1]["error"].is_string());
    EXPECT_EQ(objects[2]["ignoredBits"], "FFF00000");
    EXPECT_EQ(objects[2]["settings"]["MRES"]["caption"], "Fullstep");
}

// An error message that quotes control characters stays one valid JSON line.
TEST(DecodeJson, ErrorObjectOfAnEscapedInputIsValidJson) {
    // The explicit length of 5 keeps the NUL byte inside the input; ESC, the quote and NUL come
    // back escaped, so the message needs no raw control byte.
    const ToolRun run = runTool({"decode", "--json"}, std::string("\x1B\"\0z\n", 5));
    const std::vector<nlohmann::json> objects = jsonLines(run.out);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]["error"], "\"\\x1B\\\"\\x00z\" is not a datagram: expected hexadecimal "
                                   "digits, at most FFFFFFFF");
}

struct CsvCase {
    const char* name;
    std::string column;
    std::string input;
    std::vector<std::string> datagrams; // as decode prints them, in order
    std::string err;
    int status;
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const CsvCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeCsv : public testing::TestWithParam<CsvCase> {};

TEST_P(DecodeCsv, ReadsTheDatagramOfOneColumn) {
    const CsvCase& c = GetParam();
    // --json lets the test collect the datagrams as decode writes them, six hex digits each. Error
    // objects are skipped because they carry no datagram key.
    const ToolRun run = runTool({"decode", "--json", "--csv", c.column}, c.input);
    std::vector<std::string> datagrams;
    for (const nlohmann::json& object : jsonLines(run.out)) {
        if (object.contains("datagram"))
            datagrams.push_back(object["datagram"]);
    }
    EXPECT_EQ(datagrams, c.datagrams);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
}

// An export with a byte order mark, a header line, CR LF line ends and a MOSI column of
// 0x-prefixed words, one of them only five digits long.
const std::string AnalyserExport = "\xEF\xBB\xBFTime [s],Packet ID,MOSI,MISO\r\n"
                                   "0.000012,0,0x080180,0x000000\r\n"
                                   "0.000031,1,0x00008,0x000000\r\n";

// A column named in the header matches in any case. A numbered column skips a header line yet
// keeps a first line of data, as the two cases show. Quoted fields may hold commas and doubled
// quotes. A record without the column, an empty or blank field, or a bad datagram is an error at
// its line, and reading goes on. A header lacking the named column stops the input, with no
// datagram decoded.
INSTANTIATE_TEST_SUITE_P(
    Exports, DecodeCsv,
    testing::Values(
        CsvCase{"Column_named_in_the_header_any_case",
                "mosi",
                AnalyserExport,
                {"080180", "000008"},
                "",
                0},
        CsvCase{
            "Column_by_number_skips_the_header", "3", AnalyserExport, {"080180", "000008"}, "", 0},
        CsvCase{
            "Column_by_number_without_header", "2", "1,8\n2,80180\n", {"000008", "080180"}, "", 0},
        CsvCase{"CR_only_line_ends_and_blank_lines",
                "MOSI",
                "MOSI\r\r0x8\r 0x80180 \r",
                {"000008", "080180"},
                "",
                0},
        CsvCase{"Quoted_fields_with_commas_and_quotes",
                "data",
                "\"a,\"\"b\",\"data\"\n\"x,y\",\"0x000008\"\n",
                {"000008"},
                "",
                0},
        CsvCase{"Record_without_the_column",
                "MOSI",
                "t,MOSI\n1,8\n2\n3,80180\n",
                {"000008", "080180"},
                "travix-datagram: standard input line 3: the record has no column \"MOSI\" (column "
                "2)\n",
                1},
        CsvCase{"Empty_field",
                "2",
                "1,000008\n2, \n",
                {"000008"},
                "travix-datagram: standard input line 2: the column 2 is empty\n",
                1},
        CsvCase{"Field_that_is_no_datagram",
                "2",
                "1,000008\n2,0xZZ\n",
                {"000008"},
                "travix-datagram: standard input line 2: \"0xZZ" + NotADatagram,
                1},
        CsvCase{"Header_without_the_column_ends_the_input",
                "MOSI",
                "Time,MISO\n1,8\n",
                {},
                "travix-datagram: standard input line 1: the header has no column \"MOSI\"; its "
                "columns are "
                "\"Time\", \"MISO\"\n",
                1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Standard output and standard error on one terminal: each message comes
// after the output of the lines before it.
TEST(DecodeOutput, MessagesKeepTheirPlaceAmongTheResults) {
    std::istringstream in("8\nzz\n80180\n");
    std::stringbuf terminal;
    std::ostream out(&terminal);
    std::ostream err(&terminal);
    const std::vector<std::string_view> args{"decode"};
    // runTool returns the exit status, 1 here for the bad line.
    EXPECT_EQ(travix::cli::runTool(args, in, out, err), 1);
    EXPECT_EQ(terminal.str(), DrvctrlFullstep + "travix-datagram: standard input line 2: \"zz" +
                                  NotADatagram + "\n" + Chopconf80180);
}

// A stream buffer that fails as the tool's own do, with the reason.
class FailingBuffer : public std::streambuf {
  protected:
    // Any read from a stream on this buffer throws the tool's ReadError, with the reason text that
    // the expected message repeats.
    int_type underflow() override {
        throw travix::cli::ReadError("cannot read standard input: Is a directory");
    }
    std::streamsize xsputn(const char*, std::streamsize) override {
        throw travix::cli::WriteError("cannot write to standard output: No space left on device");
    }
    // Single-character writes go through overflow, so they fail in the same way as bulk writes.
    int_type overflow(int_type) override { return xsputn(nullptr, 0); }
};

struct FailureCase {
    const char* name;
    std::vector<std::string> args;
    bool failingInput; // else the output fails
    int status;
    std::string err;
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class StreamFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(StreamFailure, EndsTheCommandWithItsOwnStatusAndReason) {
    const FailureCase& c = GetParam();
    FailingBuffer failing;
    std::istringstream goodIn("8\n");
    std::ostringstream goodOut;
    std::istream badIn(&failing);
    std::ostream badOut(&failing);
    std::ostringstream err;
    const std::vector<std::string_view> args(c.args.begin(), c.args.end());
    // Only one of the two streams uses the failing buffer. goodIn holds a datagram, so commands
    // that read input get as far as writing their output.
    const int status = travix::cli::runTool(args, c.failingInput ? badIn : goodIn,
                                            c.failingInput ? goodOut : badOut, err);
    // Read failures end with status 4 and write failures with status 5, and the reason follows the
    // tool's prefix.
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(err.str(), "travix-datagram: " + c.err + "\n");
}

const std::string NoSpace = "cannot write to standard output: No space left on device";

// Write failures are checked for decode in text and JSON, encode, current, the tool's --help, a
// command's --help and --version.
INSTANTIATE_TEST_SUITE_P(
    Streams, StreamFailure,
    testing::Values(
        FailureCase{
            "Decode_input", {"decode"}, true, 4, "cannot read standard input: Is a directory"},
        FailureCase{"Encode_from_standard_input",
                    {"encode", "--from-file", "-"},
                    true,
                    4,
                    "cannot read standard input: Is a directory"},
        FailureCase{"Decode_output", {"decode"}, false, 5, NoSpace},
        FailureCase{"Decode_json_output", {"decode", "--json", "8"}, false, 5, NoSpace},
        FailureCase{"Encode_output", {"encode", "TOFF=1"}, false, 5, NoSpace},
        FailureCase{"Current_output",
                    {"current", "--rsense", "1", "--cs", "1", "--vsense", "310"},
                    false,
                    5,
                    NoSpace},
        FailureCase{"Help_output", {"--help"}, false, 5, NoSpace},
        FailureCase{"Command_help_output", {"encode", "--help"}, false, 5, NoSpace},
        FailureCase{"Version_output", {"--version"}, false, 5, NoSpace}),
    [](const auto& info) { return std::string(info.param.name); });

// A stream buffer that takes nothing and says so without throwing, as the
// standard's own buffers do (the base class's overflow refuses every byte):
// each format's records still fail the command.
class RefusingBuffer : public std::streambuf {};

// Each format gets a fresh buffer and fresh streams. The base overflow refuses bytes without
// throwing, so the tool must notice the failed stream itself. Its message then has no reason text,
// but the status is still 5.
TEST(StreamFailure, OutputThatTakesNoBytesIsAWriteError) {
    for (const char* format : {"--changes", "--json"}) {
        RefusingBuffer refusing;
        std::ostream out(&refusing);
        std::istringstream in("8\n");
        std::ostringstream err;
        const std::vector<std::string_view> args{"decode", format};
        EXPECT_EQ(travix::cli::runTool(args, in, out, err), 5) << format;
        EXPECT_EQ(err.str(), "travix-datagram: cannot write to standard output\n") << format;
    }
}

} // namespace

namespace {

// decode --reply: a reply typed in, its flags always, its readout with --rdsel.
TEST(DecodeReply, GivesTheFlagsAndTheReadoutOfTheRdselGiven) {
    const ToolRun flagsOnly = runTool({"decode", "--reply", "--json", "0C3A51"});
    EXPECT_EQ(flagsOnly.status, 0) << flagsOnly.err;
    // Without --rdsel, rdsel is null and the readout empty, while all eight flags are given. word
    // is the hex value in decimal: 0xC3A51 is 801361.
    EXPECT_EQ(flagsOnly.out,
              "{\"argument\":1,\"reply\":{\"datagram\":\"0C3A51\",\"word\":801361,\"rdsel\":null,"
              "\"flags\":{\"SG\":1,\"OT\":0,\"OTPW\":0,\"S2GA\":0,\"S2GB\":1,\"OLA\":0,\"OLB\":1,"
              "\"STST\":0},\"readout\":{}}}\n");
    const ToolRun atRdsel2 = runTool({"decode", "--reply", "--json", "--rdsel", "2", "0C3A51"});
    EXPECT_NE(atRdsel2.out.find("\"rdsel\":2,"), std::string::npos);
    // The same reply read with RDSEL 2 gives the readout fields SG and SE.
    EXPECT_NE(atRdsel2.out.find("\"readout\":{\"SG\":768,\"SE\":14}}"), std::string::npos)
        << atRdsel2.out;

    const ToolRun text = runTool({"decode", "--reply", "--rdsel", "0", "0x402"});
    // The text form names the RDSEL with its caption, lists the readout fields with their values
    // and explanations, and names each set flag by its meaning.
    EXPECT_EQ(text.out, "000402: reply, RDSEL 0 \"Microstep position\"\n"
                        "    MSTEP      1  microstep position of coil A in the sine table (bit "
                        "9: its polarity)\n"
                        "    OT      overtemperature shutdown\n");
}

TEST(DecodeReply, RefusesAnRdselOutsideItsRange) {
    // RDSEL 4 is out of range and "x" is no number; both are usage errors with status 2 and no
    // output, with or without --reply.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"decode", "--reply", "--rdsel", "4", "1"},
          {"decode", "--rdsel", "x"}}) {
        const ToolRun run = runTool(args);
        EXPECT_EQ(run.status, 2) << args.back();
        EXPECT_EQ(run.out, "");
    }
}

} // namespace

namespace {

// --changes on a capture: the flags that rose and fell and whether the readout
// changed, against the same chip's previous reply only.
TEST(DecodeReplyChanges, ReportsFlagsRisingAndFallingAndReadoutsChangingPerChip) {
    // Replies 001 (SG), 003 (SG, OT), 402 (OT, MSTEP 1), 402 again on spi-1,
    // then 402 on spi-2;
    // the DRVCONF first makes the later replies' RDSEL 0.
    const std::string capture = "1-2 spi-1: miso-transfer: \"00 00 10\"\n"
                                "1-2 spi-1: mosi-transfer: \"0E 00 00\"\n"
                                "3-4 spi-1: miso-transfer: \"00 00 30\"\n"
                                "3-4 spi-1: mosi-transfer: \"08 01 84\"\n"
                                "5-6 spi-1: miso-transfer: \"00 40 20\"\n"
                                "5-6 spi-1: mosi-transfer: \"08 01 84\"\n"
                                "7-8 spi-1: miso-transfer: \"00 40 20\"\n"
                                "7-8 spi-1: mosi-transfer: \"08 01 84\"\n"
                                "7-8 spi-2: miso-transfer: \"00 40 20\"\n"
                                "7-8 spi-2: mosi-transfer: \"08 01 84\"\n";
    // Each capture line is one direction of one chip's transfer, and the miso and mosi lines with
    // the same samples form one transfer. The output has one object per transfer, five here, each
    // with a reply.
    const ToolRun run = runTool({"decode", "--json", "--changes"}, capture);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<nlohmann::json> changes;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        changes.push_back(nlohmann::json::parse(line)["reply"]["changes"]);
    using nlohmann::json;
    // The fourth reply repeats the third on spi-1, so nothing changes and the readout stays the
    // same. The fifth is spi-2's first reply, compared with nothing of spi-1's, so OT rises there
    // although spi-1 already had it.
    const std::vector<json> expected{
        {{"rose", {"SG"}}, {"fell", json::array()}, {"readout", true}},
        {{"rose", {"OT"}}, {"fell", json::array()}, {"readout", true}},
        {{"rose", json::array()}, {"fell", {"SG"}}, {"readout", true}},
        {{"rose", json::array()}, {"fell", json::array()}, {"readout", false}},
        {{"rose", {"OT"}}, {"fell", json::array()}, {"readout", true}},
    };
    EXPECT_EQ(changes, expected);
}

} // namespace

namespace {

// Lines of one transfer share their samples; a reply whose transfer's write
// was not captured stands alone, and after it RDSEL is unknown again (the
// write missed may have been a DRVCONF).
TEST(DecodeTransfers, PairsLinesBySamplesAndForgetsRdselAfterAWriteNotCaptured) {
    const std::string capture = "1-2 spi-1: miso-transfer: \"00 40 20\"\n"
                                "1-2 spi-1: mosi-transfer: \"0E 00 10\"\n"
                                "3-4 spi-1: miso-transfer: \"00 40 20\"\n"
                                "5-6 spi-1: mosi-transfer: \"08 01 84\"\n"
                                "7-8 spi-1: miso-transfer: \"00 40 20\"\n"
                                "7-8 spi-1: mosi-transfer: \"08 01 84\"\n";
    const ToolRun json = runTool({"decode", "--json"}, capture);
    ASSERT_EQ(json.status, 0) << json.err;
    std::vector<nlohmann::json> objects;
    std::istringstream lines(json.out);
    for (std::string line; std::getline(lines, line);)
        objects.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0]["line"], 2);
    EXPECT_EQ(objects[0]["register"], "DRVCONF");
    // The first transfer's reply has no known RDSEL, because the DRVCONF written in the same
    // transfer only applies to the replies after it.
    EXPECT_EQ(objects[0]["reply"]["rdsel"], nullptr);
    EXPECT_EQ(objects[1]["line"], 3);
    EXPECT_FALSE(objects[1].contains("datagram"));
    // The reply alone at samples 3-4 takes RDSEL 1 from the DRVCONF written before it, and its
    // object has no datagram key.
    EXPECT_EQ(objects[1]["reply"]["rdsel"], 1);
    EXPECT_EQ(objects[1]["reply"]["readout"], (nlohmann::json{{"SG", 1}}));
    // The write at samples 5-6 was captured without a reply, so its object has no reply key.
    EXPECT_FALSE(objects[2].contains("reply"));
    EXPECT_EQ(objects[3]["samples"], (nlohmann::json{7, 8}));
    // After the reply whose write was missed, RDSEL is unknown again; the CHOPCONF written at 5-6
    // does not restore it, so the reply at 7-8 has none.
    EXPECT_EQ(objects[3]["reply"]["rdsel"], nullptr);

    const ToolRun text = runTool({"decode"}, capture);
    // In text, a reply without its write is headed by chip and samples and said to have no
    // datagram captured.
    EXPECT_NE(text.out.find("\n\nspi-1 samples 3-4: no datagram captured\n"
                            "  reply 000402, RDSEL 1 \"loadProbe level (10 bit)\"\n"
                            "    SG         1  loadProbe value\n"
                            "    OT      overtemperature shutdown\n\n"),
              std::string::npos)
        << text.out;
}

} // namespace

namespace {

// --changes on DRVCTRL's coil-current form: the currents that changed against
// the same chip's last DRVCTRL, with what they were; a chip's first write of
// the form, and the first after a step/direction one, shows every current.
TEST(DecodeCoilCurrentChanges, ReportsTheCurrentsThatChangedPerChipAndForm) {
    const std::string capture = "1-2 spi-1: mosi-transfer: \"0E 00 90\"\n"  // SDOFF 1
                                "3-4 spi-1: mosi-transfer: \"03 F1 01\"\n"  // first: all
                                "5-6 spi-1: mosi-transfer: \"02 F1 02\"\n"  // CA, CB
                                "7-8 spi-1: mosi-transfer: \"02 F1 02\"\n"  // none
                                "1-2 spi-2: mosi-transfer: \"0E 00 80\"\n"  // SDOFF 1
                                "3-4 spi-2: mosi-transfer: \"02 F1 02\"\n"  // spi-2's first: all
                                "9-10 spi-1: mosi-transfer: \"0E 00 10\"\n" // SDOFF 0
                                "11-12 spi-1: mosi-transfer: \"00 02 04\"\n"
                                "13-14 spi-1: mosi-transfer: \"0E 00 90\"\n"  // SDOFF 1
                                "15-16 spi-1: mosi-transfer: \"02 F1 02\"\n"; // all again
    const ToolRun run = runTool({"decode", "--json", "--changes"}, capture);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<nlohmann::json> drvCtrls;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (const nlohmann::json object = nlohmann::json::parse(line);
            object["register"] == "DRVCTRL")
            drvCtrls.push_back(object);
    // Keeping only DRVCTRL objects leaves six writes in capture order: spi-1's three coil-current
    // words, spi-2's one, then spi-1's step/direction word and its next coil-current word.
    ASSERT_EQ(drvCtrls.size(), 6u);
    using nlohmann::json;
    const json all{{"PHA", {{"value", 1}, {"code", 1}}},
                   {"CA", {{"value", 120}, {"code", 120}}},
                   {"PHB", {{"value", 1}, {"code", 1}}},
                   {"CB", {{"value", 2}, {"code", 2}}}};
    EXPECT_EQ(drvCtrls[0]["settings"].size(), 4u);
    // previous is given only for the currents that changed: CA from 248 and CB from 1.
    EXPECT_EQ(drvCtrls[1]["settings"],
              (json{{"CA", {{"value", 120}, {"previous", 248}, {"code", 120}}},
                    {"CB", {{"value", 2}, {"previous", 1}, {"code", 2}}}}));
    EXPECT_EQ(drvCtrls[2]["settings"], json::object());
    EXPECT_EQ(drvCtrls[3]["instance"], "spi-2");
    EXPECT_EQ(drvCtrls[3]["settings"], all);
    EXPECT_EQ(drvCtrls[4]["form"], "step/direction");
    // No earlier DRVCTRL of the step/direction form is compared with this one, so none of its
    // three settings carries a previous value.
    EXPECT_EQ(drvCtrls[4]["settings"].size(), 3u); // INTPOL, DEDGE, MRES
    for (const auto& [name, setting] : drvCtrls[4]["settings"].items())
        EXPECT_FALSE(setting.contains("previous")) << name;
    EXPECT_EQ(drvCtrls[5]["form"], "coil current");
    // After the step/direction word, the next coil-current word shows every current again, as a
    // chip's first one does.
    EXPECT_EQ(drvCtrls[5]["settings"], all);
    // None of these DRVCTRL objects has a bitsOfNoSetting key.
    for (const json& object : drvCtrls)
        EXPECT_FALSE(object.contains("bitsOfNoSetting")) << object.dump();

    const ToolRun text = runTool({"decode", "--changes"}, capture);
    // The text form lists only the changed currents as old -> new, and says "No setting changed."
    // for a repeated word.
    EXPECT_NE(text.out.find("spi-1 samples 5-6: 02F102: DRVCTRL coil current\n"
                            "  CA      248 -> 120\n"
                            "  CB      1 -> 2\n\n"
                            "spi-1 samples 7-8: 02F102: DRVCTRL coil current\n"
                            "  No setting changed.\n\n"),
              std::string::npos)
        << text.out;
}

} // namespace
