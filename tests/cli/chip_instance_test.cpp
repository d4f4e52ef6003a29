// The words of one chip of a capture, for every command that reads datagram
// lines into register words: header, encode --from-file and current
// --from-file take the words of the instance --instance names, and refuse a
// capture of several chips without it rather than mix their registers.
#include "tool_run.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Each chip's five words, as plain datagram lines.
const std::string FirstChipWords = "000204\n094557\n0A8202\n0C7F1F\n0EF040\n";
// The same registers in the same order as FirstChipWords but with other data, so each command's
// output tells the two chips apart, as the second test checks.
const std::string SecondChipWords = "000305\n09C7F7\n0A0F6F\n0D7F05\n0E0350\n";

// Both chips' writes with their replies, interleaved so that the last write
// of each register is the first chip's for some registers and the second's
// for the others: words of both mixed match neither chip.
const std::string TwoChipCapture = "1-72 spi-1: miso-transfer: \"00 31 10\"\n"
                                   "1-72 spi-1: mosi-transfer: \"00 02 04\"\n"
                                   "81-152 spi-2: miso-transfer: \"00 31 10\"\n"
                                   "81-152 spi-2: mosi-transfer: \"00 03 05\"\n"
                                   "161-232 spi-2: miso-transfer: \"00 31 10\"\n"
                                   "161-232 spi-2: mosi-transfer: \"09 C7 F7\"\n"
                                   "241-312 spi-1: miso-transfer: \"00 31 10\"\n"
                                   "241-312 spi-1: mosi-transfer: \"09 45 57\"\n"
                                   "321-392 spi-1: miso-transfer: \"00 31 10\"\n"
                                   "321-392 spi-1: mosi-transfer: \"0A 82 02\"\n"
                                   "401-472 spi-2: miso-transfer: \"00 31 10\"\n"
                                   "401-472 spi-2: mosi-transfer: \"0A 0F 6F\"\n"
                                   "481-552 spi-2: miso-transfer: \"00 31 10\"\n"
                                   "481-552 spi-2: mosi-transfer: \"0D 7F 05\"\n"
                                   "561-632 spi-1: miso-transfer: \"00 31 10\"\n"
                                   "561-632 spi-1: mosi-transfer: \"0C 7F 1F\"\n"
                                   "641-712 spi-1: miso-transfer: \"00 31 10\"\n"
                                   "641-712 spi-1: mosi-transfer: \"0E F0 40\"\n"
                                   "721-792 spi-2: miso-transfer: \"00 31 10\"\n"
                                   "721-792 spi-2: mosi-transfer: \"0E 03 50\"\n";

// The second chip's writes alone: a capture of one chip.
const std::string SecondChipCapture = "81-152 spi-2: mosi-transfer: \"00 03 05\"\n"
                                      "161-232 spi-2: mosi-transfer: \"09 C7 F7\"\n"
                                      "401-472 spi-2: mosi-transfer: \"0A 0F 6F\"\n"
                                      "481-552 spi-2: mosi-transfer: \"0D 7F 05\"\n"
                                      "721-792 spi-2: mosi-transfer: \"0E 03 50\"\n";

// One command under test. name becomes the test's suffix through the generator of
// INSTANTIATE_TEST_SUITE_P.
struct ChipCommand {
    const char* name;
    std::vector<std::string> args; // reading standard input
    std::string purpose;           // the end of the refusal's advice
};

// Lets gtest print a failing parameter by its name instead of the struct's raw bytes.
void PrintTo(const ChipCommand& c, std::ostream* os) {
    *os << c.name;
}

// args is taken by value, so the parameter's vector stays as it was; the extra arguments go after
// the command's own.
std::vector<std::string> withArgs(std::vector<std::string> args,
                                  const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

class OneChipOfACapture : public testing::TestWithParam<ChipCommand> {};

TEST_P(OneChipOfACapture, RefusesSeveralChipsWithoutAnInstance) {
    // The capture interleaves two instances, so without --instance nothing may be printed, and the
    // refusal names both instances and ends with the command's purpose.
    const ToolRun run = runTool(GetParam().args, TwoChipCapture);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "travix-datagram: the capture holds the words of several chips (spi-1, "
                       "spi-2): give --instance NAME, the one " +
                           GetParam().purpose + "\n");
    EXPECT_EQ(run.status, 1);
}

TEST_P(OneChipOfACapture, TakesTheWordsOfTheInstanceNamedAsIfTypedAlone) {
    // Each instance name paired with the words its chip wrote, held by reference to the constants
    // above.
    const struct {
        const char* instance;
        const std::string& words;
    } chips[] = {{"spi-1", FirstChipWords}, {"spi-2", SecondChipWords}};
    for (const auto& chip : chips) {
        SCOPED_TRACE(chip.instance);
        // The capture run must equal the run of that chip's words typed as plain lines. Its miso
        // replies and the other chip's writes must therefore leave no trace in the output.
        const ToolRun run =
            runTool(withArgs(GetParam().args, {"--instance", chip.instance}), TwoChipCapture);
        const ToolRun alone = runTool(GetParam().args, chip.words);
        // ASSERT first: comparing against a failed run would prove nothing.
        ASSERT_EQ(alone.status, 0) << alone.err;
        EXPECT_EQ(run.out, alone.out);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
    // Without this step, a command whose output ignores its input would pass the loop above.
    EXPECT_NE(runTool(GetParam().args, FirstChipWords).out,
              runTool(GetParam().args, SecondChipWords).out)
        << "the chips' words must tell the chips apart";
}

TEST_P(OneChipOfACapture, RefusesAnInstanceTheCaptureLacks) {
    // spi-3 appears on no line, so the run fails with status 1, the same status a capture of
    // several chips gets without --instance.
    const ToolRun run = runTool(withArgs(GetParam().args, {"--instance", "spi-3"}), TwoChipCapture);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "travix-datagram: the input holds no line of the instance \"spi-3\"\n");
    EXPECT_EQ(run.status, 1);
}

TEST_P(OneChipOfACapture, NeedsNoInstanceForACaptureOfOneChip) {
    // A capture of a single instance needs no --instance and reads as the same words typed alone.
    const ToolRun run = runTool(GetParam().args, SecondChipCapture);
    EXPECT_EQ(run.out, runTool(GetParam().args, SecondChipWords).out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// One command that writes a header from the words, and two that start from words read through
// --from-file - on standard input.
INSTANTIATE_TEST_SUITE_P(Commands, OneChipOfACapture,
                         testing::Values(ChipCommand{"Header", {"header"}, "whose header to write"},
                                         ChipCommand{"Encode_from_file",
                                                     {"encode", "--from-file", "-"},
                                                     "whose words to start from"},
                                         ChipCommand{"Current_from_file",
                                                     {"current", "--rsense", "0.33", "--rms", "0.5",
                                                      "--from-file", "-"},
                                                     "whose words to start from"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A command line that gives --instance without --from-file.
struct InstanceUsageCase {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const InstanceUsageCase& c, std::ostream* os) {
    *os << c.name;
}

class InstanceWithoutCapture : public testing::TestWithParam<InstanceUsageCase> {};

// Standard input still holds the two-chip capture, so the error must come from the command line
// alone. It is a usage error with status 2, not the input's status 1.
TEST_P(InstanceWithoutCapture, IsAUsageError) {
    const ToolRun run = runTool(GetParam().args, TwoChipCapture);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "travix-datagram: --instance picks the chip of a --from-file capture; give "
                       "--from-file too\n");
    EXPECT_EQ(run.status, 2);
}

// encode from an operand and from settings, and current from a setting and for a target, all
// without --from-file.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, InstanceWithoutCapture,
    testing::Values(InstanceUsageCase{"Encode_from_an_operand",
                                      {"encode", "--instance", "spi-1", "--from", "080183"}},
                    InstanceUsageCase{"Encode_of_the_coil_current_form",
                                      {"encode", "--instance", "spi-1", "DRVCTRL", "PHA=0",
                                       "CA=248", "PHB=1", "CB=0"}},
                    InstanceUsageCase{"Current_of_a_setting",
                                      {"current", "--rsense", "0.33", "--cs", "3", "--vsense",
                                       "310", "--instance", "spi-1"}},
                    InstanceUsageCase{
                        "Current_for_a_target",
                        {"current", "--rsense", "0.33", "--rms", "0.5", "--instance", "spi-1"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
