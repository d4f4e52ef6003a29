// Words that disable the driver, put the chip in test mode or carry bits no
// setting explains are named on standard error, and --strict refuses them.
#include "tool_run.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// TOFF 0, TST set, bit 7 of SGCSCONF, and bits 31..20 with TST again (SDOFF
// clear, so that DRVCTRL is read in its step/direction form).
const std::string DangerousFive = "03FFFF\n080180\n0A0000\n0C0094\nFFFFFF7F\n";

const std::string HeaderNotes =
    "travix-datagram: standard input line 2: note: 080180: TOFF 0: the driver is disabled\n"
    "travix-datagram: standard input line 4: note: 0C0094: bit 7 holds no setting\n"
    "travix-datagram: standard input line 5: note: FFFFFF7F: TST set: test mode, not for a "
    "running machine\n"
    "travix-datagram: standard input line 5: note: FFFFFF7F: bits 11, 3..0 hold no setting\n"
    "travix-datagram: standard input line 5: note: FFFFFF7F: bits 31..20 set: a datagram has "
    "bits 19..0 only\n";

TEST(DangerousWords, HeaderNamesEachWithItsPlaceAndStillWritesTheHeader) {
    const ToolRun run = runTool({"header"}, DangerousFive);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("#define TRAVIX_CHOPCONF"), std::string::npos);
    // Each dangerous word is named on standard error with its input line, yet the command exits 0
    // and still writes the header on standard output.
    EXPECT_EQ(run.err, "travix-datagram: standard input line 1: note: 03FFFF: bits 17..10, 7..4 "
                       "hold no setting of the step/direction form\n" +
                           HeaderNotes);
}

TEST(DangerousWords, OnlyTheWordsThatGoIntoTheHeaderAreNamed) {
    const ToolRun run = runTool({"header"}, "000008\n080180\n0A0000\n0C0014\n0E0000\n080184\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

struct StrictCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string firstError;
};

void PrintTo(const StrictCase& c, std::ostream* os) {
    *os << c.name;
}

class Strict : public testing::TestWithParam<StrictCase> {};

TEST_P(Strict, MakesEachAnErrorAndPrintsNothing) {
    const ToolRun run = runTool(GetParam().args, GetParam().input);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // Only the first line of standard error is compared. --strict stops with status 1 and no
    // output, and none of its messages keep the "note:" form.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), GetParam().firstError);
    EXPECT_EQ(run.err.find("note:"), std::string::npos) << run.err;
}

// Under --strict, a note's wording loses "note: " and gains " (an error with --strict)". The place
// prefix follows the input: a standard input line, encode's register name and word, or decode's
// argument number.
INSTANTIATE_TEST_SUITE_P(
    Commands, Strict,
    testing::Values(
        StrictCase{"Header_of_dangerous_words",
                   {"header", "--strict"},
                   DangerousFive,
                   "travix-datagram: standard input line 1: 03FFFF: bits 17..10, 7..4 hold no "
                   "setting of the step/direction form (an error with --strict)\n"},
        StrictCase{"Encode_of_the_initial_CHOPCONF",
                   {"encode", "--strict", "CHOPCONF"},
                   "",
                   "travix-datagram: CHOPCONF 080180: TOFF 0: the driver is disabled (an error "
                   "with --strict)\n"},
        StrictCase{"Encode_in_test_mode",
                   {"encode", "--strict", "DRVCONF", "TST=1"},
                   "",
                   "travix-datagram: DRVCONF 0F0000: TST set: test mode, not for a running "
                   "machine (an error with --strict)\n"},
        StrictCase{"Decode_of_a_bit_no_setting_holds",
                   {"decode", "--strict", "0C0094"},
                   "",
                   "travix-datagram: argument 1: 0C0094: bit 7 holds no setting (an error with "
                   "--strict)\n"}),
    [](const testing::TestParamInfo<StrictCase>& info) { return std::string(info.param.name); });

TEST(DangerousWords, EncodeNotesTestModeBesideTheDisabledDriver) {
    const ToolRun run = runTool({"encode", "DRVCONF", "TST=1"});
    EXPECT_EQ(run.status, 0);
    // Without --strict, encode still prints the word with its binary text and exits 0, with the
    // note going to standard error.
    EXPECT_EQ(run.out, "0F0000 11110000000000000000\n");
    EXPECT_EQ(run.err, "travix-datagram: note: DRVCONF 0F0000: TST set: test mode, not for a "
                       "running machine\n");
}

TEST(DangerousWords, DecodeNotesBitsNoSettingHoldsAndStrictRefusesInPlace) {
    const ToolRun noted = runTool({"decode"}, "0C0014\n0C0094\n");
    EXPECT_EQ(noted.status, 0);
    EXPECT_EQ(noted.err,
              "travix-datagram: standard input line 2: note: 0C0094: bit 7 holds no setting\n");

    const ToolRun strict = runTool({"decode", "--strict", "--json"}, "0C0014\n080180\n0C0094\n");
    EXPECT_EQ(strict.status, 1);
    // In JSON, a refused word becomes an error object at its own line instead of a note. The
    // skipped first output line is the 0C0014 object, and the status is still 1.
    const std::string second = strict.out.substr(strict.out.find('\n') + 1);
    EXPECT_EQ(second, "{\"line\":2,\"error\":\"080180: TOFF 0: the driver is disabled\"}\n"
                      "{\"line\":3,\"error\":\"0C0094: bit 7 holds no setting\"}\n");
}

} // namespace
