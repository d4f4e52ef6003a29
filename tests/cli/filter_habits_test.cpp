// The habits of a Unix filter: a line that never ends is reported at its
// start, short options for the flags used most, and "help COMMAND".
#include "tool_run.h"

#include "cli/tool.h"
#include "model/input_lines.h"

#include <gtest/gtest.h>

#include <istream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// Zero bytes without end, as /dev/zero gives them, until `limit` bytes have
// been read: then a read error, which shows what had been reported by then.
class EndlessZeros : public std::streambuf {
  public:
    explicit EndlessZeros(std::size_t limit) : limit_(limit) {}

  protected:
    // Each call hands out the 4096-byte block of zeros again and adds it to the count. The throw
    // comes on the first call once the count reaches the limit, so up to one block past the limit
    // may be read. to_int_type keeps the zero byte from reading as end of file.
    int_type underflow() override {
        if (given_ >= limit_)
            throw travix::cli::ReadError("the test's input stops here");
        given_ += block_.size();
        setg(block_.data(), block_.data(), block_.data() + block_.size());
        return traits_type::to_int_type(block_[0]);
    }

  private:
    std::string block_ = std::string(4096, '\0');
    std::size_t limit_;
    std::size_t given_ = 0;
};

TEST(FilterHabits, ALineThatNeverEndsIsReportedOnceAtItsStart) {
    // Forty maximum lengths of zeros pass before the throw. The expected standard error shows the
    // over-long line reported once, before the read error ends the run with status 4.
    EndlessZeros zeros(40 * travix::LineReader::MaxLineLength);
    std::istream in(&zeros);
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string_view> args{"decode"};
    const int status = travix::cli::runTool(args, in, out, err);
    EXPECT_EQ(status, 4);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "travix-datagram: standard input line 1: the line is longer than " +
                             std::to_string(travix::LineReader::MaxLineLength) +
                             " bytes\n"
                             "travix-datagram: the test's input stops here\n");
}

TEST(FilterHabits, ALongLineIsOneErrorAndTheNextLineIsRead) {
    const std::string longLine(3 * travix::LineReader::MaxLineLength + 5, '0');
    // The long line ends in CR LF. After its one error, the next line decodes as it would when
    // given as an operand, and the run exits with 1.
    const ToolRun run = runTool({"decode"}, longLine + "\r\n080185\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "travix-datagram: standard input line 1: the line is longer than " +
                           std::to_string(travix::LineReader::MaxLineLength) + " bytes\n");
    EXPECT_EQ(run.out, runTool({"decode", "080185"}).out);
}

struct SameRunCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> sameAs;
};

void PrintTo(const SameRunCase& c, std::ostream* os) {
    *os << c.name;
}

class SameRun : public testing::TestWithParam<SameRunCase> {};

TEST_P(SameRun, PrintsWhatTheLongFormPrints) {
    // Both runs get the same input and must match in status, output and error, whatever the long
    // form does.
    const ToolRun run = runTool(GetParam().args, "080180\n080185\n");
    const ToolRun expected = runTool(GetParam().sameAs, "080180\n080185\n");
    EXPECT_EQ(run.status, expected.status);
    EXPECT_EQ(run.out, expected.out);
    EXPECT_EQ(run.err, expected.err);
}

// Giving -j and --json together behaves as --json given twice. help COMMAND matches COMMAND
// --help, and help alone matches --help.
INSTANTIATE_TEST_SUITE_P(
    Forms, SameRun,
    testing::Values(SameRunCase{"Short_json_and_changes",
                                {"decode", "-j", "-c"},
                                {"decode", "--json", "--changes"}},
                    SameRunCase{"Short_and_long_of_one_flag_given_twice",
                                {"decode", "-j", "--json"},
                                {"decode", "--json", "--json"}},
                    SameRunCase{"Help_command", {"help", "encode"}, {"encode", "--help"}},
                    SameRunCase{"Help_alone", {"help"}, {"--help"}}),
    [](const testing::TestParamInfo<SameRunCase>& info) { return std::string(info.param.name); });

// Only the start of the message is checked, so anything after the quoted name may change.
TEST(FilterHabits, HelpOfAnUnknownCommandIsAUsageError) {
    const ToolRun run = runTool({"help", "decodes"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("travix-datagram: unknown command \"decodes\"", 0), 0) << run.err;
}

} // namespace
