// The same text through the window's reader (the model's register-file
// parser, which Open uses) and through the tool gives the same result, and
// whatever either prints reads back as the same word or setting.
#include "tool_run.h"

#include "cli/form_facts.h"
#include "model/datagram_decoding.h"
#include "model/datagram_text.h"
#include "model/page_word.h"
#include "model/register_file.h"
#include "model/sense_resistance.h"
#include "model/setting_codes.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace travix;

// The words a register file's text gives the window, or why it refuses it.
std::string windowReading(const std::string& text) {
    // parseRegisterFile yields either a RegisterFileError or a RegisterFile. A refusal becomes
    // "refused: " plus its description, so that a failing case shows why the window turned the
    // text down.
    const RegisterFileParse parsed = parseRegisterFile(text);
    if (const auto* error = std::get_if<RegisterFileError>(&parsed))
        return "refused: " + describe(*error);
    const auto& file = std::get<RegisterFile>(parsed);
    std::string words;
    // The words come out in AllRegisters order, not in the order the text gives them. A register
    // the text leaves out has no word and adds no line.
    for (RegisterId id : AllRegisters)
        if (file.word(id))
            words += hexText(*file.word(id)) + "\n";
    return words;
}

// The words decode reads from the same text, in the same form.
std::string toolReading(const std::string& text) {
    // The text goes to decode on standard input. Each JSON "datagram" value is picked out with a
    // regex, which matches only uppercase hexadecimal digits.
    const ToolRun run = runTool({"decode", "--json"}, text);
    std::string words;
    const std::regex datagram("\"datagram\":\"([0-9A-F]+)\"");
    for (std::sregex_iterator it(run.out.begin(), run.out.end(), datagram), end; it != end; ++it)
        words += (*it)[1].str() + "\n";
    // The status is checked only after the words are collected. On any non-zero status those words
    // are dropped and the refusal text replaces them, so a refused text compares by its message
    // alone.
    if (run.status != 0)
        return "refused: " + run.err;
    return words;
}

// Each case is one text and the words both readers must give. Checking both against the same
// expected string makes the window and the tool agree with each other as well.
struct SharedTextCase {
    const char* name;
    std::string text;
    std::string words; // what both clients read, one hexadecimal word a line
};

// gtest prints a failing parameter through this, so a failure names the case instead of dumping
// text with control bytes in it.
void PrintTo(const SharedTextCase& c, std::ostream* os) {
    *os << c.name;
}

class SharedText : public testing::TestWithParam<SharedTextCase> {};

// Both readings are always run, so a case that breaks only one client still reports that one.
TEST_P(SharedText, ReadsTheSameInTheWindowAndTheTool) {
    EXPECT_EQ(windowReading(GetParam().text), GetParam().words);
    EXPECT_EQ(toolReading(GetParam().text), GetParam().words);
}

// The case name becomes the test name, so names must stay unique and use only letters, digits and
// underscores. In the last case, 080183 in 20 binary digits is 10000000000110000011, so the
// hexadecimal and binary columns on that line agree. The comment case shows that "#" starts a
// comment at the start of a word even with no space after it.
INSTANTIATE_TEST_SUITE_P(
    RegisterFiles, SharedText,
    testing::Values(
        SharedTextCase{"LF_line_ends", "DRVCTRL 8\nCHOPCONF 080180\n", "000008\n080180\n"},
        SharedTextCase{"CR_LF_line_ends", "DRVCTRL 8\r\nCHOPCONF 080180\r\n", "000008\n080180\n"},
        SharedTextCase{"CR_only_line_ends", "DRVCTRL 8\rCHOPCONF 080180\r", "000008\n080180\n"},
        SharedTextCase{"Byte_order_mark",
                       "\xEF\xBB\xBF"
                       "DRVCTRL 8\n",
                       "000008\n"},
        SharedTextCase{"Form_feed_and_vertical_tab_between_the_words",
                       "DRVCTRL\v8\nCHOPCONF\f080180\n", "000008\n080180\n"},
        SharedTextCase{"Comment_at_the_start_of_a_word", "# heading\nDRVCTRL 8 #no space\n",
                       "000008\n"},
        SharedTextCase{"Display_spelling_of_SGCSCONF", "SGSCONF 0C0000\n", "0C0000\n"},
        SharedTextCase{"Word_after_0x", "SMARTEN 0x0A8202\n", "0A8202\n"},
        SharedTextCase{"Word_with_its_binary_text_as_encode_prints_all_five",
                       "CHOPCONF  080183 10000000000110000011\n", "080183\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Outside input in a message: one quoting style, cut one way, in the tool's
// messages and in the window's.
TEST(SharedQuoting, EscapesQuotesBackslashesAndBytesAndCutsOneWay) {
    // The input 1"2\3 must appear in quotes, with its quote and backslash each preceded by a
    // backslash. The same text is checked in the window's refusal, in the tool's refusal of an
    // argument, and in its refusal of a standard input line.
    const std::string quoteAndBackslash = "\"1\\\"2\\\\3\"";
    EXPECT_NE(windowReading("DRVCTRL 1\"2\\3\n").find(quoteAndBackslash), std::string::npos);
    EXPECT_NE(runTool({"decode", "1\"2\\3"}).err.find(quoteAndBackslash), std::string::npos);
    EXPECT_NE(toolReading("DRVCTRL 1\"2\\3\n").find(quoteAndBackslash), std::string::npos);

    // A 60-byte value keeps its first 40 bytes, then "..." and the full length in bytes.
    const std::string cut = "\"" + std::string(40, 'G') + "\"... (60 bytes)";
    // There is no trailing newline here, so the cut also applies to a last line without one.
    EXPECT_NE(windowReading("DRVCTRL " + std::string(60, 'G')).find(cut), std::string::npos);
    EXPECT_NE(runTool({"decode", std::string(60, 'G')}).err.find(cut), std::string::npos);
    // The escape byte is shown as the four characters \x1B, while the printable "[2J" after it
    // stays as is.
    EXPECT_NE(windowReading("DRVCTRL 8\x1B[2J").find("\"8\\x1B[2J\""), std::string::npos);
}

// A datagram text that could be meant otherwise gets the same note from
// every command, its place named one way.
struct NoteCase {
    // args is the whole command line after the program name, input is fed on standard input, and
    // err is the exact text expected on standard error.
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string err;
};

void PrintTo(const NoteCase& c, std::ostream* os) {
    *os << c.name;
}

class SharedNote : public testing::TestWithParam<NoteCase> {};

// The whole of standard error must match, so an extra note or a different place prefix fails the
// case. Status and standard output are not checked here.
TEST_P(SharedNote, IsTheSameInEveryCommand) {
    EXPECT_EQ(runTool(GetParam().args, GetParam().input).err, GetParam().err);
}

// "0b1000" has only four digits after 0b, so it is taken as the hexadecimal word 0B1000, not as
// binary.
const std::string ShortBinaryNote = "note: \"0b1000\" is read as hexadecimal 0B1000; binary text "
                                    "has at least 8 digits after 0b\n";
// decode also names the bits of 0B1000 that no setting holds.
const std::string UnheldBitsNote = "note: 0B1000: bits 16, 12 hold no setting\n";
// Twenty binary digits are read as the display's binary text. 00000000000000001000 gives 000008.
const std::string DisplayBinaryNote =
    "note: \"00000000000000001000\" is read as the register display's binary text, 000008; "
    "hexadecimal digits that many need the prefix 0x\n";
// The header command wants all five registers.
const std::string OtherFour = "080181\n0A0000\n0C0000\n0E0000\n";

INSTANTIATE_TEST_SUITE_P(
    Commands, SharedNote,
    testing::Values(
        NoteCase{"Decode_argument",
                 {"decode", "0b1000"},
                 "",
                 "travix-datagram: argument 1: " + ShortBinaryNote +
                     "travix-datagram: argument 1: " + UnheldBitsNote},
        NoteCase{"Decode_line",
                 {"decode"},
                 "8\n0b1000\n",
                 "travix-datagram: standard input line 2: " + ShortBinaryNote +
                     "travix-datagram: standard input line 2: " + UnheldBitsNote},
        NoteCase{"Header_line",
                 {"header"},
                 "00000000000000001000\n" + OtherFour,
                 "travix-datagram: standard input line 1: " + DisplayBinaryNote},
        NoteCase{"Encode_from",
                 {"encode", "DRVCTRL", "--from", "00000000000000001000"},
                 "",
                 "travix-datagram: argument 1: " + DisplayBinaryNote},
        NoteCase{"Encode_from_standard_input",
                 {"encode", "DRVCTRL", "--from-file", "-"},
                 "# words\n00000000000000001000\n",
                 "travix-datagram: standard input line 2: " + DisplayBinaryNote},
        NoteCase{"Encode_from_a_word_the_page_cannot_hold",
                 {"encode", "DRVCTRL", "--from", "00000B"},
                 "",
                 "travix-datagram: argument 1: note: the settings of DRVCTRL hold 00000B as "
                 "000009 (MRES code 11 has no entry; the list is left with no selection)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The page rule: what the tool makes of a word is what the window's page
// makes of it.
TEST(SharedPageRule, TheToolLoadsEveryDrvCtrlResolutionCodeAsThePageDoes) {
    // A DRVCTRL word equal to the code sets only the MRES bits, so all 16 codes are covered. The
    // expected word is what decodeWord and then pageWord make of it. std::get throws if decodeWord
    // gives anything but a DecodedRegister.
    for (RegisterWord code = 0; code < 16; ++code) {
        const RegisterWord word = code;
        const RegisterWord page = pageWord(std::get<DecodedRegister>(decodeWord(word)));
        const ToolRun run = runTool({"encode", "DRVCTRL", "--from", hexText(word)});
        // encode --from must print the page's word, not the word it was given.
        EXPECT_EQ(run.out, displayLine(page) + "\n") << "MRES code " << code;
        // A note must appear exactly when the page changes the word. For example, code 11 turns
        // into 000009 and draws a note, while an unchanged word gives empty stderr.
        EXPECT_EQ(run.err.empty(), page == word) << "MRES code " << code;
    }
}

// RSENSE: one parser and the RSense field's range, for the window's files
// and for the tool's --rsense.
TEST(SharedSenseResistance, TheToolWritesOnlyWhatTheWindowLoads) {
    // 0 and 1000 are both ends of the range, so this checks that the tool accepts each bound and
    // that the window's parser then loads it.
    for (const char* ohms : {"0", "0.33", "1000"}) {
        const ToolRun run = runTool({"encode", "--register-file", "--rsense", ohms});
        ASSERT_EQ(run.status, 0) << ohms << ": " << run.err;
        const RegisterFileParse parsed = parseRegisterFile(run.out);
        ASSERT_TRUE(std::holds_alternative<RegisterFile>(parsed)) << ohms;
        // The ASSERT before this keeps the std::get from throwing. The optional is taken to hold
        // the RSENSE value the tool wrote.
        const double read = *std::get<RegisterFile>(parsed).senseResistance;
        EXPECT_EQ(senseResistanceOutsideRange(read), std::nullopt) << ohms;
    }
    // Values just above 1000, whole or fractional, must give status 2, no output, and a message
    // that repeats the text as typed.
    for (const char* ohms : {"1001", "1000.5"}) {
        const ToolRun run = runTool({"encode", "--register-file", "--rsense", ohms});
        EXPECT_EQ(run.status, 2) << ohms;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "travix-datagram: --rsense: RSENSE " + std::string(ohms) +
                               " lies outside the range of RSense, 0 to 1000 ohms\n");
        EXPECT_EQ(toolReading("RSENSE " + std::string(ohms) + "\n"),
                  "refused: travix-datagram: standard input line 1: RSENSE " + std::string(ohms) +
                      " lies outside the range of RSense, 0 to 1000 ohms\n");
    }
}

// What the tool and the window print reads back as the same words.
TEST(SharedRoundTrip, PrintedWordsReadBack) {
    // Encoding MRES=16, TOFF=3 and VSENSE=165 without a register prints all five words, shown in
    // fiveWords.
    const std::string five = runTool({"encode", "MRES=16", "TOFF=3", "VSENSE=165"}).out;
    const std::string fiveWords = "000004\n080183\n0A0000\n0C0000\n0E0040\n";
    EXPECT_EQ(toolReading(five), fiveWords) << "encode's five words";
    EXPECT_EQ(toolReading(runTool({"encode", "CHOPCONF", "TOFF=3"}).out), "080183\n")
        << "encode's HEX BIN line";
    // encode --from-file on encode's own five-word output must reproduce it byte for byte.
    EXPECT_EQ(runTool({"encode", "--from-file", "-"}, five).out, five) << "encode --from-file";

    // Every register gets its base with bit 8 set, and DRVCTRL is then overwritten with 0x204.
    // That gives five distinct words that can be told apart in the expected text.
    RegisterFile file;
    for (RegisterId id : AllRegisters)
        file.word(id) = registerInfo(id).base | 0x100;
    file.word(RegisterId::DrvCtrl) = 0x204;
    const std::string words = "000204\n080100\n0A0100\n0C0100\n0E0100\n";
    // registerFileText without captions is the window's Copy text. With formEntryCaptions it is
    // the saved file. Both must read back as the same five words.
    EXPECT_EQ(toolReading(registerFileText(file)), words) << "the window's Copy all datagrams";
    EXPECT_EQ(windowReading(registerFileText(file)), words) << "the window's Copy all datagrams";
    const EntryCaptions captions = cli::formEntryCaptions();
    EXPECT_EQ(toolReading(registerFileText(file, &captions)), words) << "a saved register file";
    for (RegisterId id : AllRegisters) {
        const RegisterWord word = *file.word(id);
        // Each word is also copied alone, as hexadecimal and as DatagramBits-wide binary. Each
        // form on a line by itself must read back as the hexadecimal word.
        const std::string copied[] = {hexText(word), IntToBinStr(word, DatagramBits)};
        for (const std::string& text : copied)
            EXPECT_EQ(toolReading(text + "\n"), hexText(word) + "\n")
                << "the window's Copy of " << text;
    }
}

// decode's value column and caption, fed back to encode, give the setting
// the word holds, for every setting and every value it takes.
TEST(SharedRoundTrip, DecodedValuesAndCaptionsReadBackAsTheSameSetting) {
    // A row is two spaces, the field, a column that is skipped, the value, two spaces, a "code:"
    // token, and an optional quoted caption. Only the field, the value and the caption are
    // captured.
    const std::regex row(R"re(^  (\S+) +\S+ +(\S+)  code:\S+(?: +"(.*)")?$)re");
    for (RegisterId id : AllRegisters) {
        const std::string name(registerInfo(id).name);
        for (const FieldLayout& layout : registerLayout(id)) {
            const Setting& setting = layout.setting;
            for (int value = setting.minimum; value <= setting.maximum; ++value) {
                // List settings are given in the "#" form and other kinds as plain numbers.
                std::vector<std::string> args{
                    "encode", name, std::string(setting.field) + "=#" + std::to_string(value)};
                if (setting.kind != SettingKind::List)
                    args.back() = std::string(setting.field) + "=" + std::to_string(value);
                // Settings of the constant-off-time layout are encoded with CHM=#1 alongside them.
                if (layout.mode == ChopperMode::ConstantOffTime)
                    args.push_back("CHM=#1");
                // The first six characters of encode's output are taken as the hexadecimal word.
                const std::string word = runTool(args).out.substr(0, 6);
                const std::string decoded = runTool({"decode", word}).out;
                std::smatch match;
                std::istringstream lines(decoded);
                bool found = false;
                for (std::string line; std::getline(lines, line);) {
                    if (!std::regex_match(line, match, row) || match[1].str() != setting.field)
                        continue;
                    found = true;
                    EXPECT_EQ(match[2].str(), cli::valueText(layout, value)) << line;
                    // Both the value column and any caption, given back as the setting's value,
                    // must encode to the same word.
                    std::vector<std::string> texts{match[2].str()};
                    if (match[3].matched)
                        texts.push_back(match[3].str());
                    for (const std::string& text : texts) {
                        std::vector<std::string> again = args;
                        again[2] = std::string(setting.field) + "=" + text;
                        EXPECT_EQ(runTool(again).out.substr(0, 6), word)
                            << name << " " << again[2] << " from " << line;
                    }
                }
                // This fails if decode printed no row for the setting, which the loop above would
                // otherwise pass over silently.
                EXPECT_TRUE(found) << name << " " << setting.field << " " << value;
            }
        }
    }
}

// A list code without entry (MRES 9..15) prints as its code in the value
// column, which encode reads back as the same word; a caption-less "#-3" would
// be refused.
TEST(SharedRoundTrip, ListCodesWithoutEntryReadBackByTheirCode) {
    // Only rows that end in "(no entry)" match, so rows with captions never count.
    const std::regex row(R"re(^  (\S+) +\S+ +(\S+)  code:\S+ +\(no entry\)$)re");
    int seen = 0;
    for (RegisterId id : AllRegisters) {
        const std::string name(registerInfo(id).name);
        for (const FieldLayout& layout : registerLayout(id)) {
            const Setting& setting = layout.setting;
            if (setting.kind != SettingKind::List)
                continue;
            // Every code the field's width can hold is tried, whether or not it is inside the
            // setting's range.
            for (std::uint32_t code = 0; code < (std::uint32_t{1} << settingCodeWidth(layout));
                 ++code) {
                // Codes that have a caption are covered by the test above, so they are skipped
                // here.
                if (cli::entryCaption(setting, settingValueOfCode(layout, code)))
                    continue;
                const std::string given =
                    std::string(setting.field) + "=code:" + std::to_string(code);
                const std::string word = runTool({"encode", name, given}).out.substr(0, 6);
                std::istringstream lines(runTool({"decode", word}).out);
                std::smatch match;
                for (std::string line; std::getline(lines, line);) {
                    if (!std::regex_match(line, match, row) || match[1].str() != setting.field)
                        continue;
                    ++seen;
                    // A code without entry must print as "code:N" in the value column, and that
                    // text must encode back to the same word.
                    EXPECT_EQ(match[2].str(), "code:" + std::to_string(code)) << line;
                    EXPECT_EQ(
                        runTool({"encode", name, std::string(setting.field) + "=" + match[2].str()})
                            .out.substr(0, 6),
                        word)
                        << line;
                }
            }
        }
    }
    // At least the seven codes MRES 9 to 15 must have been seen, so a change in the row format
    // cannot pass by matching nothing.
    EXPECT_GE(seen, 7); // MRES 9..15 at least
}

// An empty value is refused for every setting, whatever its kind.
TEST(SharedRoundTrip, AnEmptyValueIsRefusedForEverySetting) {
    // Both an empty value and one of spaces only must give status 2 and no output, for every
    // setting of every register. The message is not checked.
    for (RegisterId id : AllRegisters) {
        for (const FieldLayout& layout : registerLayout(id)) {
            for (const char* empty : {"", "  "}) {
                const std::string operand = std::string(layout.setting.field) + "=" + empty;
                const ToolRun run =
                    runTool({"encode", std::string(registerInfo(id).name), operand});
                EXPECT_EQ(run.status, 2) << operand;
                EXPECT_EQ(run.out, "") << operand;
            }
        }
    }
}

} // namespace
