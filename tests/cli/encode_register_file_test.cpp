// encode --register-file: the register file the window opens, written from
// settings of several registers.
#include "tool_run.h"

#include "model/register_file.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(EncodeRegisterFile, HoldsTheFiveWordsWithTheirSettingsAsTheWindowSavesThem) {
    // The five registers come out in a fixed order, each with its six-digit hex word and a comment
    // of its field settings, and the --rsense value comes last as an RSENSE line. CHOPCONF shows
    // how one setting lands in its word: TOFF=4 gives 080184 here, and the cases below give 080180
    // with no settings and 080183 with TOFF=3.
    const ToolRun run = runTool({"encode", "--register-file", "--rsense", "0.33", "MRES=16",
                                 "TOFF=4", "CS=20", "VSENSE=165"});
    EXPECT_EQ(run.out,
              "# Travix register file\n"
              "DRVCTRL  000004  # INTPOL=0 DEDGE=0 MRES=\"16\"\n"
              "CHOPCONF 080184  # TBL=\"16 clocks\" CHM=\"standard\" RNDTF=0 TOFF=4 "
              "HDEC=\"16 clocks\" HEND=0 HSTR=1\n"
              "SMARTEN  0A0000  # SEIMIN=\"1/2 CS\" SEDN=\"32\" SEMAX=0 SEUP=\"1\" SEMIN=0\n"
              "SGCSCONF 0C0014  # SFILT=0 SGT=0 CS=20\n"
              "DRVCONF  0E0040  # TST=0 SLPH=\"0 - min\" SLPL=\"0 - min\" DISS2G=0 "
              "TS2G=\"0 - 3.2\u00B5s\" SDOFF=0 VSENSE=\"165mV\" RDSEL=\"0 - Microstep position\"\n"
              "RSENSE   0.33    # ohms\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// One run of encode --register-file: the extra arguments, the text fed to standard input, and the
// register file the output must parse to.
struct RegisterFileCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    travix::RegisterFile file; // what the model's reader makes of the output
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const RegisterFileCase& c, std::ostream* os) {
    *os << c.name;
}

class EncodeRegisterFileRead : public testing::TestWithParam<RegisterFileCase> {};

// Each case lists only the arguments that follow the command and flag, which are prepended here.
// Status is asserted first so that a failed run shows its standard error instead of a parse
// mismatch. The parse result holds either the file or a parse failure, and the output is streamed
// with every failing check.
TEST_P(EncodeRegisterFileRead, ReadsBackAsTheWordsAndSenseResistanceGiven) {
    std::vector<std::string> args{"encode", "--register-file"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const ToolRun run = runTool(args, GetParam().input);
    ASSERT_EQ(run.status, 0) << run.err;
    const travix::RegisterFileParse parsed = travix::parseRegisterFile(run.out);
    ASSERT_TRUE(std::holds_alternative<travix::RegisterFile>(parsed)) << run.out;
    EXPECT_EQ(std::get<travix::RegisterFile>(parsed), GetParam().file) << run.out;
}

// Slots follow the order in which the tool writes the registers: DRVCTRL, CHOPCONF, SMARTEN,
// SGCSCONF, DRVCONF. The one-register case shows this with CHOPCONF in the second slot. An empty
// slot is a register the file leaves out, and the sense resistance defaults to none.
travix::RegisterFile fileOf(std::array<std::optional<travix::RegisterWord>, 5> words,
                            std::optional<double> senseResistance = std::nullopt) {
    return {words, senseResistance};
}

// With no register named, all five words are written, and naming one writes it alone. A file read
// from standard input keeps its RSENSE and fills the registers it lacks with the same words as the
// first case, while --rsense replaces that value. Of the two captured transfers, the later one
// gives the DRVCTRL word. The lambda turns each case name into the test name, so names use
// underscores only.
INSTANTIATE_TEST_SUITE_P(
    Sources, EncodeRegisterFileRead,
    testing::Values(
        RegisterFileCase{"Initial_settings_without_sense_resistance",
                         {},
                         "",
                         fileOf({0x00008, 0x80180, 0xA0000, 0xC0000, 0xE0000})},
        RegisterFileCase{"One_register_alone",
                         {"CHOPCONF", "TOFF=3"},
                         "",
                         fileOf({std::nullopt, 0x80183, std::nullopt, std::nullopt, std::nullopt})},
        RegisterFileCase{"Register_file_read_changed_and_written_keeps_its_sense_resistance",
                         {"--from-file", "-", "TOFF=5"},
                         "# Travix register file\nCHOPCONF 0849F4\nSGCSCONF 0C7F1F\n"
                         "RSENSE 0.15\n",
                         fileOf({0x00008, 0x849F5, 0xA0000, 0xC7F1F, 0xE0000}, 0.15)},
        RegisterFileCase{"Sense_resistance_option_wins_over_the_files",
                         {"--from-file", "-", "--rsense", "0.22"},
                         "RSENSE 0.15\n",
                         fileOf({0x00008, 0x80180, 0xA0000, 0xC0000, 0xE0000}, 0.22)},
        RegisterFileCase{
            "Capture_lines_as_starting_words",
            {"--from-file", "-", "DRVCTRL"},
            "10-62 spi-1: mosi-transfer: \"00 00 04\"\n"
            "70-122 spi-1: mosi-transfer: \"00 02 04\"\n",
            fileOf({0x00204, std::nullopt, std::nullopt, std::nullopt, std::nullopt})}),
    [](const auto& info) { return std::string(info.param.name); });

// The message is given without the tool's prefix and trailing newline, which the test adds.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    std::string err;
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class EncodeRegisterFileUsage : public testing::TestWithParam<UsageCase> {};

// Usage errors exit with status 2 and print only the prefixed message.
TEST_P(EncodeRegisterFileUsage, IsAUsageErrorWithNothingOnStandardOutput) {
    const ToolRun run = runTool(GetParam().args);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "travix-datagram: " + GetParam().err + "\n");
    EXPECT_EQ(run.status, 2);
}

// Shared start of each refused --rsense message; each case appends the argument, quoted exactly as
// given.
const std::string RsenseTakes =
    "--rsense takes ohms, at least 0, with \".\" as decimal separator, such as 0.33, not ";

// A comma, trailing text, a negative value and infinity are each refused with the raw argument
// echoed back. The --rsense=VALUE spelling is parsed the same way as the separate one.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, EncodeRegisterFileUsage,
    testing::Values(UsageCase{"Sense_resistance_without_register_file",
                              {"encode", "--rsense", "0.33"},
                              "--rsense goes into a register file only; give --register-file too"},
                    UsageCase{"Sense_resistance_below_0",
                              {"encode", "--register-file", "--rsense", "-1"},
                              RsenseTakes + "\"-1\""},
                    UsageCase{"Sense_resistance_with_a_comma",
                              {"encode", "--register-file", "--rsense=0,33"},
                              RsenseTakes + "\"0,33\""},
                    UsageCase{"Sense_resistance_with_a_comment",
                              {"encode", "--register-file", "--rsense", "0.33 # ohms"},
                              RsenseTakes + "\"0.33 # ohms\""},
                    UsageCase{"Sense_resistance_not_finite",
                              {"encode", "--register-file", "--rsense", "inf"},
                              RsenseTakes + "\"inf\""},
                    UsageCase{"Register_file_twice",
                              {"encode", "--register-file", "--register-file"},
                              "--register-file is given twice"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
