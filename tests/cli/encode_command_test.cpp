/*
 * Checks the encode command through runTool. Each suite builds an argument list after "encode",
 * runs it, and compares standard output, standard error and exit status with exact expected text.
 * Composing one register prints its word as hex and 20-bit binary; mistakes print nothing on
 * standard output and exit 2; with no register named, all five words are printed. Sweeps encode
 * every list caption and every code of every setting, decode the result, and expect the same entry
 * back. A final test checks that no field or control name is shared by two settings.
 */
#include "tool_run.h"

#include "cli/form_facts.h"
#include "model/register_words.h"
#include "model/setting_codes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace travix;

namespace {

// The arguments that follow "encode", the expected word in hex, and the exact standard error,
// which is empty unless a case gives it.
struct EncodeCase {
    const char* name;
    std::vector<std::string> args;
    std::string hex;
    std::string err = "";
};

// Encode writes this note whenever its CHOPCONF word has TOFF 0. That is why many CHOPCONF cases
// add TOFF=1, and those that do not, expect the note.
const std::string DriverDisabledNote =
    "travix-datagram: note: the CHOPCONF word has TOFF 0, which disables the driver\n";

// Test listings name the case rather than dump its bytes.
void PrintTo(const EncodeCase& c, std::ostream* os) {
    *os << c.name;
}

class Encode : public testing::TestWithParam<EncodeCase> {};

// The expected output is derived from hex alone. For example, "000308" parses to 0x308 and prints
// as "000308 00000000001100001000", with twenty binary digits and the most significant bit first.
TEST_P(Encode, PrintsHexAndBinaryOfTheComposedWord) {
    const EncodeCase& c = GetParam();
    std::vector<std::string> args{"encode"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = runTool(args);
    const RegisterWord word = std::stoul(c.hex, nullptr, 16);
    EXPECT_EQ(run.out, c.hex + " " + IntToBinStr(word, 20) + "\n");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, 0);
}

// MRES entries run Fullstep, 2, …, 256, and the code is 8 minus the index: MRES=8 is index 3,
// giving code 5 (000005), and MRES=256 gives code 0. TBL sits at bits 16..15, so TBL=36 is index 2
// and adds 0x10000 to 080181, giving 090181. HEND code 0 is value -3, because code 3 is value 0.
// HSTR code 2 adds 0x20 to bits 6..4. A code without an entry, such as MRES=code:15, is still
// written to the word.
INSTANTIATE_TEST_SUITE_P(
    Registers, Encode,
    testing::Values(
        // With nothing given, the words of a freshly opened window.
        EncodeCase{"DRVCTRL_initial", {"DRVCTRL"}, "000008"},
        EncodeCase{"CHOPCONF_initial", {"CHOPCONF"}, "080180", DriverDisabledNote},
        EncodeCase{"SMARTEN_initial", {"SMARTEN"}, "0A0000"},
        EncodeCase{"SGCSCONF_initial", {"SGCSCONF"}, "0C0000"},
        EncodeCase{"DRVCONF_initial", {"DRVCONF"}, "0E0000"},
        EncodeCase{"Register_and_field_names_in_any_case",
                   {"drvctrl", "intpol=1", "Dedge=on", "mres=fullstep"},
                   "000308"},
        // PHA bit 17, CA bits 16..9, PHB bit 8, CB bits 7..0.
        EncodeCase{
            "DRVCTRL_coil_currents", {"DRVCTRL", "PHA=0", "CA=248", "PHB=1", "CB=0"}, "01F100"},
        EncodeCase{"DRVCTRL_coil_currents_at_their_limits_in_any_order",
                   {"DRVCTRL", "cb=255", "PHB=0", "CA=0", "pha=1"},
                   "0200FF"},
        EncodeCase{"Control_names_as_the_window_calls_them",
                   {"DRVCTRL", "CheckDrvCtrlIntpol=true", "CbDrvCtrlMRes=16"},
                   "000204"},
        EncodeCase{"MRES_256_by_caption_gives_code_0", {"DRVCTRL", "MRES=256"}, "000000"},
        EncodeCase{"MRES_8_by_caption_is_index_3", {"DRVCTRL", "MRES=8"}, "000005"},
        EncodeCase{"MRES_hash_8_is_index_8", {"DRVCTRL", "MRES=#8"}, "000000"},
        EncodeCase{"TBL_number_of_a_caption_with_unit", {"CHOPCONF", "TBL=36", "TOFF=1"}, "090181"},
        EncodeCase{"TBL_by_caption", {"CHOPCONF", "TBL=54 clocks"}, "098180", DriverDisabledNote},
        EncodeCase{"TBL_caption_without_space_before_the_unit",
                   {"CHOPCONF", "TBL=24Clocks", "TOFF=1"},
                   "088181"},
        EncodeCase{"TBL_index_after_hash", {"CHOPCONF", "TBL=#2", "TOFF=1"}, "090181"},
        EncodeCase{"Number_that_is_no_caption_is_an_index_where_captions_are_no_numbers",
                   {"DRVCONF", "TS2G=2"},
                   "0E0200"},
        EncodeCase{"VSENSE_as_millivolts", {"DRVCONF", "VSENSE=165"}, "0E0040"},
        EncodeCase{"VSENSE_with_spaced_unit", {"DRVCONF", "VSENSE=165 mV"}, "0E0040"},
        EncodeCase{"Micro_sign_typed_as_us", {"DRVCONF", "TS2G=3 - 0.8us"}, "0E0300"},
        EncodeCase{"MRES_code_8_is_fullstep", {"DRVCTRL", "MRES=code:8"}, "000008"},
        EncodeCase{"MRES_code_0_is_256", {"DRVCTRL", "MRES=Code:0"}, "000000"},
        EncodeCase{"MRES_code_without_entry_keeps_its_bits", {"DRVCTRL", "MRES=code:15"}, "00000F"},
        EncodeCase{"HSTR_code_2_is_value_3", {"CHOPCONF", "HSTR=code:2", "TOFF=1"}, "0801A1"},
        EncodeCase{"HEND_code_0_is_value_minus_3", {"CHOPCONF", "HEND=code:0", "TOFF=1"}, "080001"},
        EncodeCase{"SGT_code_in_hexadecimal", {"SGCSCONF", "SGT=code:0x7F"}, "0C7F00"},
        EncodeCase{"Code_after_an_upper_case_prefix", {"SGCSCONF", "SGT=code:0X7f"}, "0C7F00"},
        EncodeCase{"SEDN_code_3_is_the_entry_1", {"SMARTEN", "SEDN=code:3"}, "0A6000"},
        EncodeCase{"Check_box_by_code", {"DRVCTRL", "INTPOL=code:1"}, "000208"},
        EncodeCase{"Split_TFD_by_code", {"CHOPCONF", "CHM=1", "TFD=code:15", "TOFF=1"}, "0849F1"},
        EncodeCase{"Standard_mode_hysteresis",
                   {"CHOPCONF", "HDEC=64 clocks", "HEND=-3", "HSTR=8", "TOFF=15", "RNDTF=1"},
                   "08387F"},
        EncodeCase{"Constant_off_time_mode_with_split_fast_decay_time",
                   {"CHOPCONF", "CHM=const. Toff", "FDMODE=1", "OFFSET=12", "TFD=15 - 480 clk"},
                   "085FF0",
                   DriverDisabledNote},
        EncodeCase{"Fast_decay_index_8_sets_only_bit_11",
                   {"CHOPCONF", "CHM=1", "TFD=#8"},
                   "084980",
                   DriverDisabledNote},
        EncodeCase{"SMARTEN_numeric_captions",
                   {"SMARTEN", "SEIMIN=1/4 CS", "SEDN=1", "SEUP=8", "SEMAX=15", "SEMIN=15"},
                   "0AEF6F"},
        EncodeCase{"SGCSCONF_spelled_as_the_register_display_with_negative_SGT",
                   {"SGSCONF", "SFILT=1", "SGT=-1", "CS=31"},
                   "0D7F1F"},
        EncodeCase{"SGT_minus_64", {"SGCSCONF", "SGT=-64"}, "0C4000"},
        EncodeCase{"DRVCONF_UTF8_caption_and_loose_spacing_and_case",
                   {"DRVCONF", "TS2G=2 - 1.25\u00B5s", "RDSEL=3 - reserved", "VSENSE=165mV"},
                   "0E0270"},
        EncodeCase{"Last_of_two_values_for_one_setting_wins",
                   {"SGCSCONF", "CS=3", "EditSGSConfCurrentScale=4"},
                   "0C0004"}),
    [](const auto& info) { return std::string(info.param.name); });

// The error text without the tool prefix and the newline, which the test adds.
struct EncodeErrorCase {
    const char* name;
    std::vector<std::string> args;
    std::string err;
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const EncodeErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class EncodeError : public testing::TestWithParam<EncodeErrorCase> {};

// A rejected call must print nothing on standard output, even when earlier arguments were valid,
// and must write exactly one error line and exit with status 2.
TEST_P(EncodeError, ExplainsWhatIsAcceptedAndPrintsNothingOnStandardOutput) {
    const EncodeErrorCase& c = GetParam();
    std::vector<std::string> args{"encode"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "travix-datagram: " + c.err + "\n");
    EXPECT_EQ(run.status, 2);
}

// Errors name the accepted forms: entry captions, #index ranges, code ranges from the field width,
// and the register that owns a misplaced setting. A control byte in an argument is shown escaped
// as \x1B rather than written raw. In the last case, a bad value after good ones still fails the
// whole call.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, EncodeError,
    testing::Values(
        EncodeErrorCase{"Coil_current_with_a_setting_of_the_step_direction_form",
                        {"DRVCTRL", "PHA=0", "CA=248", "PHB=1", "CB=0", "MRES=16"},
                        "\"MRES\" is no setting of DRVCTRL's coil-current form (PHA, CA, PHB, "
                        "CB); one call composes one form"},
        EncodeErrorCase{"Coil_current_without_one_of_its_settings",
                        {"DRVCTRL", "PHA=0", "CA=248", "PHB=1"},
                        "the coil-current form needs all of PHA, CA, PHB, CB; CB is missing"},
        EncodeErrorCase{"Coil_current_beyond_its_range",
                        {"DRVCTRL", "PHA=0", "CA=256", "PHB=1", "CB=0"},
                        "CA takes 0 to 255, not \"256\""},
        EncodeErrorCase{"Coil_current_with_a_starting_word",
                        {"--from", "000008", "DRVCTRL", "PHA=0", "CA=1", "PHB=1", "CB=0"},
                        "DRVCTRL's coil-current form is composed from its four settings alone, "
                        "without --register-file, --from or --from-file"},
        EncodeErrorCase{"Unknown_register",
                        {"DRVCONFIG"},
                        "unknown register \"DRVCONFIG\"; registers: DRVCTRL, CHOPCONF, SMARTEN, "
                        "SGCSCONF (or SGSCONF), DRVCONF"},
        EncodeErrorCase{"Unknown_setting_lists_the_registers_settings",
                        {"SGCSCONF", "CURRENT=3"},
                        "SGCSCONF has no setting \"CURRENT\"; the settings of SGCSCONF are SFILT "
                        "(CheckSGSConfSFilt), SGT (EditSGSConfSGT), CS (EditSGSConfCurrentScale)"},
        EncodeErrorCase{"Setting_of_another_register_says_whose_it_is",
                        {"SGCSCONF", "VSENSE=165mV"},
                        "VSENSE is a setting of DRVCONF, not of SGCSCONF; the settings of SGCSCONF "
                        "are SFILT (CheckSGSConfSFilt), SGT (EditSGSConfSGT), CS "
                        "(EditSGSConfCurrentScale)"},
        EncodeErrorCase{
            "Spin_value_above_range", {"CHOPCONF", "TOFF=16"}, "TOFF: 16 is out of range 0..15"},
        EncodeErrorCase{
            "Spin_value_below_range", {"CHOPCONF", "HEND=-4"}, "HEND: -4 is out of range -3..12"},
        EncodeErrorCase{
            "SGT_beyond_seven_bits", {"SGCSCONF", "SGT=64"}, "SGT: 64 is out of range -64..63"},
        EncodeErrorCase{"Spin_value_not_an_integer",
                        {"CHOPCONF", "TOFF=1.5"},
                        "TOFF takes an integer in 0..15, not \"1.5\""},
        EncodeErrorCase{"Number_that_is_no_MRES_caption",
                        {"DRVCTRL", "MRES=1"},
                        "MRES has no entry \"1\"; its entries are \"Fullstep\", \"2\", \"4\", "
                        "\"8\", \"16\", \"32\", \"64\", \"128\", \"256\", or #0..#8 by index"},
        EncodeErrorCase{"Index_beyond_the_entries",
                        {"DRVCTRL", "MRES=#9"},
                        "MRES has no entry \"#9\"; its entries are \"Fullstep\", \"2\", \"4\", "
                        "\"8\", \"16\", \"32\", \"64\", \"128\", \"256\", or #0..#8 by index"},
        EncodeErrorCase{"Index_without_hash_where_captions_are_numbers_with_a_unit",
                        {"CHOPCONF", "TBL=2"},
                        "TBL has no entry \"2\"; its entries are \"16 clocks\", \"24 clocks\", "
                        "\"36 clocks\", \"54 clocks\", or #0..#3 by index"},
        EncodeErrorCase{"Unknown_caption_of_a_list_with_index_numbers",
                        {"DRVCONF", "TS2G=4"},
                        "TS2G has no entry \"4\"; its entries are \"0 - 3.2\u00B5s\", \"1 - "
                        "1.6\u00B5s\", \"2 - 1.25\u00B5s\", \"3 - 0.8\u00B5s\", or 0..3 by index"},
        EncodeErrorCase{"Code_beyond_the_fields_width",
                        {"DRVCTRL", "MRES=code:16"},
                        "MRES has 4 bits: its codes are code:0..code:15, not \"code:16\""},
        EncodeErrorCase{"Code_of_one_bit",
                        {"DRVCONF", "VSENSE=code:2"},
                        "VSENSE has 1 bit: its codes are code:0..code:1, not \"code:2\""},
        EncodeErrorCase{"Code_not_a_number",
                        {"SGCSCONF", "SGT=code:-1"},
                        "SGT has 7 bits: its codes are code:0..code:127, not \"code:-1\""},
        EncodeErrorCase{"Code_without_digits",
                        {"SGCSCONF", "CS=code:"},
                        "CS has 5 bits: its codes are code:0..code:31, not \"code:\""},
        EncodeErrorCase{"Code_of_only_the_hexadecimal_prefix",
                        {"SGCSCONF", "CS=code:0x"},
                        "CS has 5 bits: its codes are code:0..code:31, not \"code:0x\""},
        EncodeErrorCase{"Setting_of_no_register",
                        {"CURRENT=3"},
                        "no register has a setting \"CURRENT\"; \"encode --help\" lists them all"},
        EncodeErrorCase{"Unknown_register_escaped",
                        {"DRV\x1B[0m"},
                        "unknown register \"DRV\\x1B[0m\"; registers: DRVCTRL, CHOPCONF, SMARTEN, "
                        "SGCSCONF (or SGSCONF), DRVCONF"},
        EncodeErrorCase{"From_that_is_no_datagram",
                        {"--from", "0x12G", "DRVCTRL"},
                        "--from takes a datagram: \"0x12G\" is not a datagram: expected "
                        "hexadecimal digits, at most FFFFFFFF"},
        EncodeErrorCase{"Standard_input_as_two_files",
                        {"--from-file", "-", "--from-file=-"},
                        "standard input (-) can be read only once"},
        EncodeErrorCase{"From_that_selects_no_register",
                        {"--from", "4FFFF"},
                        "argument 1: 04FFFF selects no register"},
        EncodeErrorCase{"Check_value_other_than_0_or_1",
                        {"DRVCTRL", "INTPOL=2"},
                        "INTPOL is a check box: 0 or 1 (also off/on, false/true, no/yes), not "
                        "\"2\""},
        EncodeErrorCase{
            "Setting_without_value", {"DRVCTRL", "MRES"}, "\"MRES\" is not SETTING=VALUE"},
        EncodeErrorCase{"Error_after_good_settings_still_prints_nothing",
                        {"SGCSCONF", "CS=31", "SGT=-65"},
                        "SGT: -65 is out of range -64..63"}),
    [](const auto& info) { return std::string(info.param.name); });

// In constant off-time mode, HEND does not reach the CHOPCONF word: the word matches the run
// without HEND, and a note says so. That note comes before the TOFF 0 note. With the default mode
// and TOFF=3, HEND=5 causes neither note.
TEST(EncodeNote, SettingOfTheOtherChopperModeIsNotedAndDoesNotChangeTheWord) {
    const ToolRun constantOffTime = runTool({"encode", "CHOPCONF", "CHM=const. Toff"});
    const ToolRun withHysteresis = runTool({"encode", "CHOPCONF", "CHM=const. Toff", "HEND=5"});
    EXPECT_EQ(withHysteresis.status, 0);
    EXPECT_EQ(withHysteresis.out, constantOffTime.out);
    EXPECT_EQ(withHysteresis.err,
              "travix-datagram: note: HEND does not reach the CHOPCONF word in the chopper mode "
              "selected\n" +
                  DriverDisabledNote);
    EXPECT_EQ(runTool({"encode", "CHOPCONF", "HEND=5", "TOFF=3"}).err, "");
}

std::string wordsLines(const std::vector<std::string>& hex) {
    // Names padded to ten characters, in register order. Index i picks the name, so the hex list
    // must follow that order and hold at most five words.
    const char* names[] = {"DRVCTRL   ", "CHOPCONF  ", "SMARTEN   ", "SGCSCONF  ", "DRVCONF   "};
    std::string lines;
    for (std::size_t i = 0; i < hex.size(); ++i)
        lines += names[i] + hex[i] + " " + IntToBinStr(std::stoul(hex[i], nullptr, 16), 20) + "\n";
    return lines;
}

// The input is the text sent to standard input, used by --from-file -. The five words are expected
// in register order, ready for wordsLines.
struct EncodeWordsCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::vector<std::string> words; // the five, in register order
    std::string err;
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const EncodeWordsCase& c, std::ostream* os) {
    *os << c.name;
}

class EncodeWords : public testing::TestWithParam<EncodeWordsCase> {};

// When no register is named, encode starts from the five initial words, applies the --from words
// and the settings, and prints all five.
TEST_P(EncodeWords, PrintsAllFiveWordsWithoutARegister) {
    const EncodeWordsCase& c = GetParam();
    std::vector<std::string> args{"encode"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = runTool(args, c.input);
    EXPECT_EQ(run.out, wordsLines(c.words));
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, 0);
}

// Each --from word is loaded into the register its bits select, and a later word for the same
// register replaces an earlier one: 0C0107 wins over 0C0005, and SFILT=1 then sets bit 16, giving
// 0D0107. A file may hold comments, blank lines and a 0x prefix. SEMIN=2 then edits the loaded
// A8F05 into A8F02. A word the settings cannot hold exactly is loaded as they hold it, and a note
// shows both forms.
INSTANTIATE_TEST_SUITE_P(
    Configurations, EncodeWords,
    testing::Values(
        EncodeWordsCase{"Initial_settings",
                        {},
                        "",
                        {"000008", "080180", "0A0000", "0C0000", "0E0000"},
                        DriverDisabledNote},
        EncodeWordsCase{"Settings_of_three_registers",
                        {"MRES=16", "TOFF=4", "CS=31", "VSENSE=165"},
                        "",
                        {"000004", "080184", "0A0000", "0C001F", "0E0040"},
                        ""},
        EncodeWordsCase{"From_a_captured_word_with_TOFF_changed",
                        {"--from", "0x0849F5", "TOFF=3"},
                        "",
                        {"000008", "0849F3", "0A0000", "0C0000", "0E0000"},
                        ""},
        EncodeWordsCase{"From_words_of_several_registers_the_last_counts",
                        {"--from", "0C0005", "--from=8", "--from", "0C0107", "SFILT=1"},
                        "",
                        {"000008", "080180", "0A0000", "0D0107", "0E0000"},
                        DriverDisabledNote},
        EncodeWordsCase{"From_binary_text",
                        {"--from", "0b10000000000110000101"},
                        "",
                        {"000008", "080185", "0A0000", "0C0000", "0E0000"},
                        ""},
        EncodeWordsCase{"From_a_file_on_standard_input",
                        {"--from-file", "-", "SEMIN=2"},
                        "# saved\n0x849F5\n\nA8F05 # smart\n",
                        {"000008", "0849F5", "0A8F02", "0C0000", "0E0000"},
                        ""},
        EncodeWordsCase{
            "From_a_word_the_page_cannot_hold_is_loaded_as_the_page_holds_it_with_a_note",
            {"--from", "3FFFF", "TOFF=1"},
            "",
            {"000309", "080181", "0A0000", "0C0000", "0E0000"},
            "travix-datagram: argument 1: note: the settings of DRVCTRL hold 03FFFF as "
            "000309 (MRES code 15 has no entry; the list is left with no selection)\n"},
        EncodeWordsCase{"From_a_word_with_bits_no_setting_holds_is_noted",
                        {"--from", "0E0001", "TOFF=1"},
                        "",
                        {"000008", "080181", "0A0000", "0C0000", "0E0000"},
                        "travix-datagram: argument 1: note: the settings of DRVCONF hold 0E0001 as "
                        "0E0000 (bits that no setting holds are left out)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// With a register named, the --from word is still the starting point, so only TOFF changes, from 5
// to 3.
TEST(EncodeFrom, ChangesOnlyTheGivenSettingOfACapturedWord) {
    const ToolRun run = runTool({"encode", "--from", "0x0849F5", "CHOPCONF", "TOFF=3"});
    EXPECT_EQ(run.out, "0849F3 10000100100111110011\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// Every bad line is reported with its line number, while the good lines around them raise nothing.
// Nothing is printed, and the status is 1 rather than the 2 of an argument mistake.
TEST(EncodeFrom, BadLinesOfAFileAreAllReportedAndNothingIsPrinted) {
    const ToolRun run = runTool({"encode", "--from-file", "-"}, "8\nzz\n4FFFF\n80180\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "travix-datagram: standard input line 2: \"zz\" is not a datagram: "
                       "expected hexadecimal digits, at most FFFFFFFF\n"
                       "travix-datagram: standard input line 3: 04FFFF selects no register\n");
    EXPECT_EQ(run.status, 1);
}

// Returns the first token of encode's output, which is the hex before the binary. If the output
// has no space, the whole output is returned.
std::string hexOf(const ToolRun& run) {
    return run.out.substr(0, run.out.find(' '));
}

// Every entry of every list, named by its caption, encodes to a word that
// decodes back to the same entry: captions, indexes and both commands agree
// with the form throughout.
TEST(EncodeDecodeSweep, EveryListEntryRoundTripsByItsCaption) {
    // For every list setting of every register, each caption is encoded by name and decoded again.
    // The decoded value must equal the caption's index, and the decoded caption must be the
    // caption itself.
    for (RegisterId id : AllRegisters) {
        const std::string registerName(registerInfo(id).name);
        for (const FieldLayout& layout : registerLayout(id)) {
            const Setting& setting = layout.setting;
            if (setting.kind != SettingKind::List)
                continue;
            const auto captions = cli::entryCaptions(setting);
            for (std::size_t index = 0; index < captions.size(); ++index) {
                const std::string field(setting.field);
                SCOPED_TRACE(field + "=" + std::string(captions[index]));
                std::vector<std::string> args{"encode", registerName,
                                              field + "=" + std::string(captions[index])};
                // Settings of the constant off-time mode reach the word only with CHM at index 1,
                // as the EncodeNote test shows; without it, the setting would decode as its
                // default.
                if (layout.mode == ChopperMode::ConstantOffTime)
                    args.push_back("CHM=#1");
                const ToolRun encoded = runTool(args);
                ASSERT_EQ(encoded.status, 0) << encoded.err;

                const ToolRun decoded = runTool({"decode", "--json", hexOf(encoded)});
                // One operand gives one JSON line, so the whole output parses as a single object.
                const nlohmann::json settings = nlohmann::json::parse(decoded.out)["settings"];
                EXPECT_EQ(settings[field]["value"], index);
                EXPECT_EQ(settings[field]["caption"], captions[index]);
            }
        }
    }
}

} // namespace

namespace {

// Every code of every setting, given as code:N, reaches the word as that
// code and decode shows it back: codes and values agree in both commands
// for every field's width and rule.
TEST(EncodeDecodeSweep, EveryCodeOfEverySettingRoundTrips) {
    for (RegisterId id : AllRegisters) {
        const std::string registerName(registerInfo(id).name);
        for (const FieldLayout& layout : registerLayout(id)) {
            const std::string field(layout.setting.field);
            // There are 2 to the power of the field width codes, for example 16 for the 4-bit MRES
            // and 128 for the 7-bit SGT.
            const std::uint32_t codes = std::uint32_t{1} << settingCodeWidth(layout);
            for (std::uint32_t code = 0; code < codes; ++code) {
                SCOPED_TRACE(field + "=code:" + std::to_string(code));
                std::vector<std::string> args{"encode", registerName,
                                              field + "=code:" + std::to_string(code)};
                if (layout.mode == ChopperMode::ConstantOffTime)
                    args.push_back("CHM=#1");
                const ToolRun encoded = runTool(args);
                ASSERT_EQ(encoded.status, 0) << encoded.err;

                const ToolRun decoded = runTool({"decode", "--json", hexOf(encoded)});
                const nlohmann::json setting =
                    nlohmann::json::parse(decoded.out)["settings"][field];
                EXPECT_EQ(setting["code"], code);
                // The value must follow the field's rule, so HEND code 0 must decode as -3.
                EXPECT_EQ(setting["value"], settingValueOfCode(layout, code));
            }
        }
    }
}

// A setting named without its register must name one setting only.
TEST(EncodeNames, EveryFieldAndControlNameBelongsToOneSetting) {
    // Both names of each setting are passed through cli::looseForm, the form compared here. Two
    // names that are equal after it would clash when a setting is given without its register.
    std::vector<std::string> names;
    for (RegisterId id : AllRegisters) {
        for (const FieldLayout& layout : registerLayout(id)) {
            names.push_back(cli::looseForm(layout.setting.field));
            names.push_back(cli::looseForm(layout.setting.control));
        }
    }
    // Sorting places equal names next to each other, and adjacent_find returns end only when no
    // two neighbours are equal.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

} // namespace
