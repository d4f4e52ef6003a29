#include "tool_run.h"

#include "cli/form_facts.h"
#include "model/register_words.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

using namespace travix;

namespace {

struct EncodeCase {
    const char* name;
    std::vector<std::string> args;
    std::string hex;
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const EncodeCase& c, std::ostream* os) {
    *os << c.name;
}

class Encode : public testing::TestWithParam<EncodeCase> {};

TEST_P(Encode, PrintsHexAndBinaryOfTheComposedWord) {
    const EncodeCase& c = GetParam();
    std::vector<std::string> args{"encode"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = runTool(args);
    const RegisterWord word = std::stoul(c.hex, nullptr, 16);
    EXPECT_EQ(run.out, c.hex + " " + IntToBinStr(word, 20) + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Registers, Encode,
    testing::Values(
        // With nothing given, the words of a freshly opened window.
        EncodeCase{"DRVCTRL_initial", {"DRVCTRL"}, "000008"},
        EncodeCase{"CHOPCONF_initial", {"CHOPCONF"}, "080180"},
        EncodeCase{"SMARTEN_initial", {"SMARTEN"}, "0A0000"},
        EncodeCase{"SGCSCONF_initial", {"SGCSCONF"}, "0C0000"},
        EncodeCase{"DRVCONF_initial", {"DRVCONF"}, "0E0000"},
        EncodeCase{"Register_and_field_names_in_any_case",
                   {"drvctrl", "intpol=1", "Dedge=on", "mres=fullstep"},
                   "000308"},
        EncodeCase{"Control_names_as_the_window_calls_them",
                   {"DRVCTRL", "CheckDrvCtrlIntpol=true", "CbDrvCtrlMRes=16"},
                   "000204"},
        EncodeCase{"MRES_256_by_caption_gives_code_0", {"DRVCTRL", "MRES=256"}, "000000"},
        EncodeCase{"MRES_8_by_caption_is_index_3", {"DRVCTRL", "MRES=8"}, "000005"},
        EncodeCase{"MRES_hash_8_is_index_8", {"DRVCTRL", "MRES=#8"}, "000000"},
        EncodeCase{"TBL_number_without_such_caption_is_an_index", {"CHOPCONF", "TBL=2"}, "090180"},
        EncodeCase{"TBL_by_caption", {"CHOPCONF", "TBL=54 clocks"}, "098180"},
        EncodeCase{"Standard_mode_hysteresis",
                   {"CHOPCONF", "HDEC=64 clocks", "HEND=-3", "HSTR=8", "TOFF=15", "RNDTF=1"},
                   "08387F"},
        EncodeCase{"Constant_off_time_mode_with_split_fast_decay_time",
                   {"CHOPCONF", "CHM=const. Toff", "FDMODE=1", "OFFSET=12", "TFD=15 - 480 clk"},
                   "085FF0"},
        EncodeCase{
            "Fast_decay_index_8_sets_only_bit_11", {"CHOPCONF", "CHM=1", "TFD=#8"}, "084980"},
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

TEST_P(EncodeError, ExplainsWhatIsAcceptedAndPrintsNothingOnStandardOutput) {
    const EncodeErrorCase& c = GetParam();
    std::vector<std::string> args{"encode"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "travix-datagram: " + c.err + "\n");
    EXPECT_EQ(run.status, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, EncodeError,
    testing::Values(
        EncodeErrorCase{"No_register",
                        {},
                        "encode needs a register: DRVCTRL, CHOPCONF, SMARTEN, SGCSCONF (or "
                        "SGSCONF), DRVCONF"},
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
        EncodeErrorCase{"Unknown_caption_of_a_list_with_index_numbers",
                        {"CHOPCONF", "TBL=4"},
                        "TBL has no entry \"4\"; its entries are \"16 clocks\", \"24 clocks\", "
                        "\"36 clocks\", \"54 clocks\", or 0..3 by index"},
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

TEST(EncodeNote, SettingOfTheOtherChopperModeIsNotedAndDoesNotChangeTheWord) {
    const ToolRun constantOffTime = runTool({"encode", "CHOPCONF", "CHM=const. Toff"});
    const ToolRun withHysteresis = runTool({"encode", "CHOPCONF", "CHM=const. Toff", "HEND=5"});
    EXPECT_EQ(withHysteresis.status, 0);
    EXPECT_EQ(withHysteresis.out, constantOffTime.out);
    EXPECT_EQ(withHysteresis.err,
              "travix-datagram: note: HEND does not reach the CHOPCONF word in the chopper mode "
              "selected\n");
    EXPECT_EQ(runTool({"encode", "CHOPCONF", "HEND=5"}).err, "");
}

std::string hexOf(const ToolRun& run) {
    return run.out.substr(0, run.out.find(' '));
}

// Every entry of every list, named by its caption, encodes to a word that
// decodes back to the same entry: captions, indexes and both commands agree
// with the form throughout.
TEST(EncodeDecodeSweep, EveryListEntryRoundTripsByItsCaption) {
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
                if (layout.mode == ChopperMode::ConstantOffTime)
                    args.push_back("CHM=#1");
                const ToolRun encoded = runTool(args);
                ASSERT_EQ(encoded.status, 0) << encoded.err;

                const ToolRun decoded = runTool({"decode", "--json", hexOf(encoded)});
                const nlohmann::json settings = nlohmann::json::parse(decoded.out)["settings"];
                EXPECT_EQ(settings[field]["value"], index);
                EXPECT_EQ(settings[field]["caption"], captions[index]);
            }
        }
    }
}

} // namespace
