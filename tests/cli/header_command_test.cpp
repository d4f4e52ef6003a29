// travix-datagram header: the model's C header of the words read from
// standard input, compiled by the machine's C and C++ compilers.
#include "tool_run.h"

#include "cli/form_facts.h"
#include "model/c_header.h"
#include "support/header_compilation.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Every form decode reads, mixed, with a second word for two registers:
// the last one of each counts.
const std::string MixedInput = "# Travix register file\n"
                               "DRVCTRL  000008  # INTPOL=0 DEDGE=0 MRES=\"Fullstep\"\n"
                               "CHOPCONF 080180\n"
                               "RSENSE   0.33\n"
                               "10-62 spi-1: mosi-transfer: \"0A 82 02\"\n"
                               "70-122 spi-1: mosi-transfer: \"0C 7F 1F\"\n"
                               "spi-1: EF040\n"
                               "0x94557\n"
                               "130-182 spi-1: mosi-transfer: \"00 02 04\"\n";

// The last word of each register in MixedInput, in ascending order: 000008 and 080180 are each
// followed later by another word for the same register, so neither of them appears here.
const std::array<travix::RegisterWord, 5> MixedWords{0x00204, 0x94557, 0xA8202, 0xC7F1F, 0xEF040};

// The whole output is compared with the library's own rendering of the same five words and form
// captions, so this test pins the header's full text only through cHeaderText; the search below
// pins one entry literally.
TEST(Header, IsTheModelsHeaderOfTheLastWordOfEachRegister) {
    const ToolRun run = runTool({"header"}, MixedInput);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, travix::cHeaderText(MixedWords, travix::cli::formEntryCaptions()));
    // This checks that the field comment comes from the last DRVCTRL word, 00204, not from the
    // annotation on the earlier 000008 line. MRES is shown by its form caption "16".
    EXPECT_NE(run.out.find("/* DRVCTRL: INTPOL=1 DEDGE=0 MRES=\"16\" */\n"
                           "#define TRAVIX_DRVCTRL UINT32_C(0x00204)\n"),
              std::string::npos)
        << run.out;
}

// The same five words, taken from the MOSI column of a CSV capture, must give a header identical
// byte for byte to the one read from the mixed register-file and SPI lines.
TEST(Header, ReadsACsvColumnAsDecodeDoes) {
    const ToolRun run = runTool({"header", "--csv", "MOSI"},
                                "Time,MOSI\n1,0x00204\n2,0x94557\n3,0xA8202\n4,0xC7F1F\n"
                                "5,0xEF040\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, travix::cHeaderText(MixedWords, travix::cli::formEntryCaptions()));
}

// One refused run: the arguments, standard input, the exact text expected on standard error, and
// the exit status.
struct HeaderFailureCase {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string err;
    int status;
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const HeaderFailureCase& c, std::ostream* os) {
    *os << c.name;
}

// The cases share one check: a failure never puts a partial header on standard output.
class HeaderFailure : public testing::TestWithParam<HeaderFailureCase> {};

// The statuses in the cases are 1 for bad input, 2 for an unknown option and 4 for an operand that
// cannot be read.
TEST_P(HeaderFailure, PrintsNothingAndSaysWhy) {
    const ToolRun run = runTool(GetParam().args, GetParam().input);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, GetParam().err);
    EXPECT_EQ(run.status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, HeaderFailure,
    testing::Values(
        HeaderFailureCase{"Registers_without_a_word",
                          {"header"},
                          "8\n80180\nC0000\n",
                          "travix-datagram: the input holds no datagram of SMARTEN, DRVCONF; a "
                          "header holds all five registers (encode --register-file writes all "
                          "five)\n",
                          1},
        HeaderFailureCase{"Empty_input",
                          {"header"},
                          "",
                          "travix-datagram: the input holds no datagram of DRVCTRL, CHOPCONF, "
                          "SMARTEN, SGCSCONF, DRVCONF; a header holds all five registers (encode "
                          "--register-file writes all five)\n",
                          1},
        HeaderFailureCase{
            "Every_bad_line_is_reported",
            {"header"},
            MixedInput + "zz\n4FFFF\nDRVCONF 080180\nspi-1: 80 18\n",
            "travix-datagram: standard input line 10: \"zz\" is not a datagram: expected "
            "hexadecimal digits, at most FFFFFFFF\n"
            "travix-datagram: standard input line 11: 04FFFF selects no register\n"
            "travix-datagram: standard input line 12: \"080180\" selects CHOPCONF, not DRVCONF\n"
            "travix-datagram: standard input line 13: the transfer holds 16 bits, fewer than a "
            "datagram's 20; a 20-bit transfer split into bytes loses its last "
            "bits: decode it with wordsize=20\n",
            1},
        HeaderFailureCase{"Operand_that_names_no_file",
                          {"header", "80180"},
                          MixedInput,
                          "travix-datagram: cannot read \"80180\": No such file or directory\n",
                          4},
        HeaderFailureCase{"Unknown_option",
                          {"header", "--json"},
                          MixedInput,
                          "travix-datagram: unknown option --json\n",
                          2},
        HeaderFailureCase{
            "CSV_header_without_the_column",
            {"header", "--csv", "MOSI"},
            "Time,MISO\n1,8\n",
            "travix-datagram: standard input line 1: the header has no column \"MOSI\"; its "
            "columns are \"Time\", \"MISO\"\n",
            1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Compiled ------------------------------------------------------------

// Uses the constants where only a constant expression may stand and prints
// the array in the order the chip is written.
constexpr const char* Program = R"(#include "travix_registers.h"

#include <stdio.h>

#if TRAVIX_SMARTEN < 0xA0000
#error "TRAVIX_SMARTEN is no SMARTEN word in #if"
#endif

static const uint32_t first = TRAVIX_DRVCTRL;

int main(void) {
    unsigned i;
    printf("%lx\n", (unsigned long)first);
    for (i = 0; i < TRAVIX_DATAGRAM_COUNT; ++i)
        printf("%lx\n", (unsigned long)travix_datagrams[i]);
    return 0;
}
)";

// Each parameter is one compiler, C99 or C++, and builds the same program against the generated
// header.
class CompiledHeader : public testing::TestWithParam<Compiler> {
  protected:
    // When the machine's compilers cannot be run, the test is skipped rather than failed, with the
    // reason from CompilersMissing.
    void SetUp() override {
        if (!CompilersRun)
            GTEST_SKIP() << CompilersMissing;
    }
};

// The header is produced by a real tool run, not by cHeaderText, so the test compiles exactly what
// users get.
TEST_P(CompiledHeader, PrintsTheWordsOfTheInput) {
    const ToolRun header = runTool({"header"}, MixedInput);
    ASSERT_EQ(header.status, 0) << header.err;
    // The generated text is passed as the header, next to the program source named "program".
    const HeaderProgramRun run = compileAndRun(GetParam(), header.out, {{"program", Program}});
    // A failed compile prints the command, the compiler's messages and the header itself, since
    // the header text is generated and not kept on disk.
    ASSERT_TRUE(run.compiled) << run.command << '\n'
                              << run.output << "\nin the header\n"
                              << header.out;
    ASSERT_EQ(run.status, 0) << run.output;
    // The first line is the static constant `first` (TRAVIX_DRVCTRL). The next five are the array
    // in the order the program prints it, so 204 appears twice.
    EXPECT_EQ(run.output, "204\n204\n94557\na8202\nc7f1f\nef040\n");
}

// Test names come from the compiler's name field, so a failure shows which language broke.
INSTANTIATE_TEST_SUITE_P(Compilers, CompiledHeader, testing::Values(C99, Cxx),
                         [](const auto& info) { return std::string(info.param.name); });

// The headers of two axes, written by the tool with their prefixes, in one
// program: each axis gets its own words.
const char* const TwoAxesProgram = R"(#include "x_axis.h"
#include "y_axis.h"
#include <stdio.h>

int main(void) {
    unsigned i;
    for (i = 0; i < X_AXIS_DATAGRAM_COUNT; ++i)
        printf("%lx %lx\n", (unsigned long)x_axis_datagrams[i], (unsigned long)y_axis_datagrams[i]);
    return 0;
}
)";

// Same setup as CompiledHeader: two prefixed headers are included in one translation unit, so any
// name they share would fail to compile.
class TwoAxesHeaders : public testing::TestWithParam<Compiler> {
  protected:
    void SetUp() override {
        if (!CompilersRun)
            GTEST_SKIP() << CompilersMissing;
    }
};

// The X_AXIS header reads MixedInput and the Y_AXIS header reads a second set of words. The "-"
// operand names standard input explicitly, which must behave like no operand.
TEST_P(TwoAxesHeaders, CompileIntoOneProgramWithEachAxissWords) {
    const ToolRun x = runTool({"header", "--prefix", "X_AXIS"}, MixedInput);
    const ToolRun y =
        runTool({"header", "--prefix", "Y_AXIS", "-"}, "000309\n09FFF7\n0AEF6F\n0D7F1F\n0FF7F0\n");
    ASSERT_EQ(x.status, 0) << x.err;
    ASSERT_EQ(y.status, 0) << y.err;
    // Both headers go into the same program, which loops to X_AXIS_DATAGRAM_COUNT for both arrays.
    // That relies on each header holding five words.
    const HeaderProgramRun run = compileAndRun(
        GetParam(), {{"x_axis.h", x.out}, {"y_axis.h", y.out}}, {{"program", TwoAxesProgram}});
    ASSERT_TRUE(run.compiled) << run.command << '\n' << run.output;
    ASSERT_EQ(run.status, 0) << run.output;
    // The second axis's DRVCONF sets SDOFF: it is written first.
    EXPECT_EQ(run.output, "204 ff7f0\n94557 309\na8202 9fff7\nc7f1f aef6f\nef040 d7f1f\n");
}

// Instantiated per compiler, as with CompiledHeader.
INSTANTIATE_TEST_SUITE_P(Compilers, TwoAxesHeaders, testing::Values(C99, Cxx),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
