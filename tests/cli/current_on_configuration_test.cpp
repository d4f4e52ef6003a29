// current --rms|--peak on a configuration: CS and VSENSE go into the given
// SGCSCONF and DRVCONF words, every other setting kept.
#include "tool_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Returns the last count lines of text, which must end with a newline and hold more than count
// lines. at starts on the final newline, and each rfind steps back to the newline before it, so
// "a\nb\nc\n" with count 2 gives "b\nc\n".
std::string lastLines(const std::string& text, int count) {
    std::size_t at = text.size() - 1;
    for (int i = 0; i < count; ++i)
        at = text.rfind('\n', at - 1);
    return text.substr(at + 1);
}

TEST(CurrentOnConfiguration, KeepsEverySettingButCsAndVsense) {
    // SGT 127, SFILT off, CS 20; slopes, TS2G and VSENSE 165 mV set.
    const ToolRun run = runTool(
        {"current", "--rsense", "0.33", "--rms", "0.5", "--from", "0C7F14", "--from", "0EF050"});
    EXPECT_EQ(run.status, 0) << run.err;
    // 0C7F14 becomes 0C7F17, with only CS going from 20 to 23, the answer for 0.5 A RMS. 0EF050
    // becomes 0EF010, with only the 000040 bit cleared for VSENSE 310 mV.
    EXPECT_EQ(lastLines(run.out, 2), "SGCSCONF:     0C7F17 11000111111100010111\n"
                                     "DRVCONF:      0EF010 11101111000000010000\n");
    // The answer itself is the one without a configuration.
    const ToolRun plain = runTool({"current", "--rsense", "0.33", "--rms", "0.5"});
    // Everything before the SGCSCONF line (CS, VSENSE and both currents) must match the answer
    // given without a configuration.
    EXPECT_EQ(run.out.substr(0, run.out.find("SGCSCONF:")),
              plain.out.substr(0, plain.out.find("SGCSCONF:")));
}

TEST(CurrentOnConfiguration, WritesTheWholeRegisterFileOfAFile) {
    // The file's RSENSE 0.47 gives way to the one the current is for.
    const std::string configuration = "DRVCTRL 000204\nCHOPCONF 088184\nSMARTEN 0A0302\n"
                                      "SGCSCONF 0C7F14\nDRVCONF 0EF010\nRSENSE 0.47\n";
    const ToolRun run = runTool(
        {"current", "--rsense", "0.33", "--peak", "0.5", "--from-file", "-", "--register-file"},
        configuration);
    EXPECT_EQ(run.status, 0) << run.err;
    const ToolRun answer = runTool({"current", "--rsense", "0.33", "--peak", "0.5"});
    // Asserts rather than expects, because the encode reference below hard-codes the CS 31 and
    // VSENSE 165 that this answer must give.
    ASSERT_EQ(answer.out.substr(0, answer.out.find("RMS")), "CS:           31\n"
                                                            "VSENSE:       165mV\n");
    // The reference is encode's register file of the same configuration, with only CS=31 and
    // VSENSE=165 applied and the same --rsense.
    const ToolRun expected = runTool({"encode", "--register-file", "--rsense", "0.33",
                                      "--from-file", "-", "CS=31", "VSENSE=165"},
                                     configuration);
    EXPECT_EQ(run.out, expected.out);
    EXPECT_NE(run.out.find("\nSGCSCONF 0C7F1F"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nDRVCONF  0EF050"), std::string::npos) << run.out;
}

// A refused command line, the start its standard error must have, and its status; the rest of the
// message is not checked.
struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    std::string errStart;
    int status;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class CurrentConfigurationRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(CurrentConfigurationRefusal, PrintsNothing) {
    // Every case gets the same standard input. Its second line, "nonsense", is what --from-file -
    // trips on with status 1, while the first two cases fail on their arguments as usage errors
    // with status 2.
    const ToolRun run = runTool(GetParam().args, "0C0014\nnonsense\n");
    EXPECT_EQ(run.out, "");
    // rfind from position 0 can only match at the start, so this checks that the message begins
    // with errStart.
    EXPECT_EQ(run.err.rfind(GetParam().errStart, 0), 0) << run.err;
    EXPECT_EQ(run.status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, CurrentConfigurationRefusal,
    testing::Values(
        RefusalCase{
            "From_with_a_setting_given",
            {"current", "--rsense", "0.33", "--cs", "3", "--vsense", "310", "--from", "0C0014"},
            "travix-datagram: --from, --from-file and --register-file go with --rms or "
            "--peak\n",
            2},
        RefusalCase{"From_that_is_no_datagram",
                    {"current", "--rsense", "0.33", "--rms", "0.5", "--from", "0xG"},
                    "travix-datagram: --from takes a datagram: ",
                    2},
        RefusalCase{"Bad_line_of_a_from_file",
                    {"current", "--rsense", "0.33", "--rms", "0.5", "--from-file", "-"},
                    "travix-datagram: standard input line 2: ",
                    1}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

} // namespace
