// FILE operands and --input FILE: files go through the one reader, and every
// message names the file and the line.
#include "tool_run.h"

#include "cli/form_facts.h"
#include "model/c_header.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// A file of the test's own, removed with it.
class TempFile {
  public:
    // The process id in the name keeps test processes that run at the same time from writing the
    // same file.
    TempFile(const std::string& name, const std::string& text)
        : path_(std::filesystem::temp_directory_path() /
                ("travix-" + std::to_string(::getpid()) + "-" + name)) {
        // Binary mode writes the text byte for byte, so line ends reach the tool as given.
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~TempFile() { std::filesystem::remove(path_); }
    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// The five words that FirstThree followed by LastTwo spell, used as the expected register set.
const std::array<travix::RegisterWord, 5> Words{0x00204, 0x88184, 0xA0302, 0xC0014, 0xE0040};
const std::string FirstThree = "DRVCTRL 000204\nCHOPCONF 088184\nSMARTEN 0A0302\n";
const std::string LastTwo = "0C0014\n0E0040\n";

// The file's fourth line sets SGCSCONF to 0C0099, and standard input, read after it, sets 0C0014.
// The header matching Words shows that inputs are read in operand order and that the later word
// for a register wins.
TEST(HeaderFiles, ReadsEachFileAndStandardInputInOrderWithThePrefixAsked) {
    const TempFile first("first", FirstThree + "0C0099\n");
    const ToolRun run = runTool({"header", "--prefix", "Y_AXIS", first.path(), "-"}, LastTwo);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, travix::cHeaderText(Words, travix::cli::formEntryCaptions(), "Y_AXIS"));
    // The asked prefix starts each macro name.
    EXPECT_NE(run.out.find("#define Y_AXIS_SGCSCONF UINT32_C(0xC0014)\n"), std::string::npos);
}

// The bad line is the fifth of the file: the three lines of FirstThree, then 0C0014, then the
// nonsense. Status 1 comes with no output at all, and rfind from position 0 checks that standard
// error starts with the file and line.
TEST(HeaderFiles, NamesTheFileAndLineOfABadLineAndPrintsNothing) {
    const TempFile file("motor", FirstThree + "0C0014\nnonsense\n0E0040\n");
    const ToolRun run = runTool({"header", file.path()});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("travix-datagram: \"" + file.path() + "\" line 5: ", 0), 0) << run.err;
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> args;
    std::string err;
    int status;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedInput : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedInput, PrintsNothingAndSaysWhy) {
    // Every case gets the same valid standard input, so each refusal comes from the command line
    // alone.
    const ToolRun run = runTool(GetParam().args, FirstThree + LastTwo);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, GetParam().err);
    EXPECT_EQ(run.status, GetParam().status);
}

// The prefix messages come from headerPrefixProblem itself, so these cases pin only how the tool
// frames them. A missing file exits with status 4, and the usage mistakes exit with 2.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, RefusedInput,
    testing::Values(
        RefusedCase{"Prefix_that_is_no_identifier",
                    {"header", "--prefix", "X-AXIS"},
                    "travix-datagram: --prefix \"X-AXIS\": " +
                        *travix::headerPrefixProblem("X-AXIS") + "\n",
                    2},
        RefusedCase{"Prefix_reserved_by_the_compiler",
                    {"header", "--prefix", "_X"},
                    "travix-datagram: --prefix \"_X\": " + *travix::headerPrefixProblem("_X") +
                        "\n",
                    2},
        RefusedCase{"Header_reading_standard_input_twice",
                    {"header", "-", "-"},
                    "travix-datagram: standard input (-) can be read only once\n",
                    2},
        RefusedCase{"Decode_reading_standard_input_twice",
                    {"decode", "--input", "-", "-"},
                    "travix-datagram: standard input (-) can be read only once\n",
                    2},
        RefusedCase{"Header_of_a_missing_file",
                    {"header", "/nonexistent/motor.travix"},
                    "travix-datagram: cannot read \"/nonexistent/motor.travix\": No such file or "
                    "directory\n",
                    4}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(DecodeInput, DecodesEachFileAsItsLinesAndNamesTheFileInMessages) {
    const TempFile first("first", FirstThree);
    const TempFile second("second", "0C0014\nnonsense\n");
    const ToolRun files = runTool({"decode", "--input", first.path(), "--input", second.path()});
    const ToolRun lines = runTool({"decode"}, FirstThree + "0C0014\n");
    EXPECT_EQ(files.status, 1);
    EXPECT_EQ(files.out, lines.out);
    EXPECT_EQ(files.err.rfind("travix-datagram: \"" + second.path() + "\" line 2: ", 0), 0)
        << files.err;
}

// Each file carries its own Time,MOSI header, and --csv MOSI picks that column in both. The output
// equals decoding the two words given as operands.
TEST(DecodeInput, EachFileStartsWithItsOwnCsvHeader) {
    const TempFile first("first", "Time,MOSI\n1,0x00204\n");
    const TempFile second("second", "Time,MOSI\n1,0x88184\n");
    const ToolRun run =
        runTool({"decode", "--csv", "MOSI", "--input", first.path(), "--input", second.path()});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, runTool({"decode", "000204", "088184"}).out);
}

// A plain operand is read as data and not opened, so a file path fails with status 1, and the
// message suggests --input with that path.
TEST(DecodeInput, AnOperandNamingAFileSaysHowToReadIt) {
    const TempFile file("motor.travix", FirstThree);
    const ToolRun run = runTool({"decode", file.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("; to read the file, give --input \"" + file.path() + "\"\n"),
              std::string::npos)
        << run.err;
}

} // namespace
