/*
 * Tests the tool's top-level behaviour in process through runTool. They cover the version text,
 * the help of each command (on standard output with status 0), and the help texts' width and the
 * numbers they take from the register model. They also cover the usage errors, which go to
 * standard error with status 2. Every help test reads the texts from a fresh run, so the tests
 * share no state and may run in any order.
 */
#include "tool_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace {

TEST(Tool, VersionNamesTheProgramItsVersionAndItsLicence) {
    const ToolRun run = runTool({"--version"});
    // Only the first line is compared. If the output had no newline, find returns npos and substr
    // takes the whole output.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "travix-datagram " TRAVIX_PROJECT_VERSION);
    EXPECT_NE(run.out.find("\nLicense MIT (Expat)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nThere is NO WARRANTY"), std::string::npos) << run.out;
    EXPECT_EQ(run.status, 0);
}

// One help invocation. `name` names the instantiated test, and `firstLine` is the whole first line
// expected on standard output.
struct HelpCase {
    const char* name;
    std::vector<std::string> args;
    std::string firstLine;
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const HelpCase& c, std::ostream* os) {
    *os << c.name;
}

class Help : public testing::TestWithParam<HelpCase> {};

TEST_P(Help, GoesToStandardOutputWithStatus0) {
    const ToolRun run = runTool(GetParam().args);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), GetParam().firstLine);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// Each case checks only the first line. The case with "zz" shows that -h still gives decode's
// help, with nothing on standard error, when an unreadable datagram comes before it.
INSTANTIATE_TEST_SUITE_P(
    Commands, Help,
    testing::Values(
        HelpCase{"Tool", {"--help"}, "Usage: travix-datagram COMMAND [ARGUMENT ...]"},
        HelpCase{"Decode",
                 {"decode", "--help"},
                 "Usage: travix-datagram decode [--json] [--changes] [--strict] [--csv COLUMN]"},
        HelpCase{"Decode_help_wins_over_bad_datagrams",
                 {"decode", "zz", "-h"},
                 "Usage: travix-datagram decode [--json] [--changes] [--strict] [--csv COLUMN]"},
        HelpCase{"Encode",
                 {"encode", "CHOPCONF", "--help"},
                 "Usage: travix-datagram encode [--register-file] [--rsense OHMS]"},
        HelpCase{"Header",
                 {"header", "--help"},
                 "Usage: travix-datagram header [--prefix NAME] [--strict] [--csv COLUMN]"},
        HelpCase{"Current",
                 {"current", "--help"},
                 "Usage: travix-datagram current --rsense OHMS --cs N --vsense 310|165"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Help, EncodeListsEverySettingWithTheFormsCaptions) {
    const std::string help = runTool({"encode", "--help"}).out;
    // Each listed setting shows its field name, the form control's name and then its range or its
    // captions, each caption after its index as #index="caption".
    EXPECT_NE(
        help.find("    MRES    CbDrvCtrlMRes               #0=\"Fullstep\" #1=\"2\" #2=\"4\""),
        std::string::npos)
        << help;
    EXPECT_NE(help.find("#3=\"3  - Reserved\""), std::string::npos);
    EXPECT_NE(help.find("    SGT     EditSGSConfSGT              -64..63\n"), std::string::npos);
    EXPECT_NE(help.find("    DISS2G  CheckDrvConfDisS2G          0|1\n"), std::string::npos);
}

// Runs the tool's own help and the help of each of the four commands, so the two tests that use it
// see all five texts.
std::vector<std::string> everyHelpText() {
    std::vector<std::string> texts;
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--help"},
                                               {"decode", "--help"},
                                               {"encode", "--help"},
                                               {"header", "--help"},
                                               {"current", "--help"}})
        texts.push_back(runTool(args).out);
    return texts;
}

// A character of UTF-8 ("µ") takes one column, whatever its bytes.
TEST(Help, EveryTextFitsA79ColumnTerminal) {
    for (const std::string& help : everyHelpText()) {
        // Only lines ended by a newline are measured; any text after the last newline is not.
        for (std::size_t start = 0, end; (end = help.find('\n', start)) != std::string::npos;
             start = end + 1) {
            const std::string line = help.substr(start, end - start);
            const auto columns = std::count_if(line.begin(), line.end(), [](char c) {
                // A byte counts unless it is a UTF-8 continuation byte (10xxxxxx). For example,
                // "µ" is C2 B5, and only C2 is counted, because B5 & C0 is 80.
                return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            });
            EXPECT_LE(columns, 79) << line;
        }
    }
}

// The text with its runs of white space as one space, as it reads however
// it is wrapped.
std::string squeezed(const std::string& text) {
    // Newlines are white space too, so a phrase matches even where the text wraps it across lines.
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

// The texts take these numbers from the register model; a placeholder left
// standing would show as "@...@".
TEST(Help, QuotesTheModelsLimitsAndRanges) {
    for (const std::string& help : everyHelpText())
        EXPECT_EQ(help.find('@'), std::string::npos) << help;
    const std::string tool = squeezed(runTool({"--help"}).out);
    EXPECT_NE(tool.find("the 20-bit SPI datagrams"), std::string::npos);
    // After squeezing, the trailing space stands for whatever white space followed the usage in
    // the text.
    EXPECT_NE(tool.find("current --rsense OHMS --cs N --vsense 310|165 "), std::string::npos);
    const std::string current = squeezed(runTool({"current", "--help"}).out);
    EXPECT_NE(current.find("the current scale CS (0..31) and the sense range VSENSE (310 or 165 "
                           "mV)"),
              std::string::npos);
    EXPECT_NE(current.find("* (CS + 1) / 32,"), std::string::npos);
    EXPECT_NE(current.find("When even CS 0 at 165 mV gives"), std::string::npos);
    EXPECT_NE(current.find(" --cs N The current scale CS, 0 to 31. "), std::string::npos);
    const std::string decode = squeezed(runTool({"decode", "--help"}).out);
    EXPECT_NE(decode.find("carries the note \"This can also be coil current data.\""),
              std::string::npos);
    EXPECT_NE(decode.find("The RDSEL (0 to 3)"), std::string::npos);
    const std::string encode = squeezed(runTool({"encode", "--help"}).out);
    EXPECT_NE(encode.find("REGISTER DRVCTRL, CHOPCONF, SMARTEN, SGCSCONF (or SGSCONF), DRVCONF"),
              std::string::npos);
}

TEST(Tool, NoArgumentsPrintsTheHelpOnStandardErrorWithStatus2) {
    const ToolRun run = runTool({});
    EXPECT_EQ(run.out, "");
    // Only the first six characters are checked; the rest of the help text is not compared.
    EXPECT_EQ(run.err.substr(0, 6), "Usage:");
    EXPECT_EQ(run.status, 2);
}

TEST(Tool, UnknownCommandIsAUsageError) {
    const ToolRun run = runTool({"compose", "DRVCTRL"});
    EXPECT_EQ(run.out, "");
    // The message is compared whole, including the list of the four commands.
    EXPECT_EQ(run.err, "travix-datagram: unknown command \"compose\"; commands: decode, encode, "
                       "header, current (see --help)\n");
    EXPECT_EQ(run.status, 2);
}

} // namespace
