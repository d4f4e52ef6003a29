// The firmware header, compiled by the machine's real C and C++ compilers into
// a program that prints what it holds.
#include "model/c_header.h"
#include "support/header_compilation.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

using namespace travix;

namespace {

using Words = std::array<RegisterWord, 5>;

// One word per register, in the order DRVCTRL, CHOPCONF, SMARTEN, SGCSCONF, DRVCONF, as the
// expected header shows. The leading hex digit marks the register, as Program's #if checks for
// DRVCONF. DRVCONF's bit 7 is clear, so the array keeps this order.
const Words InitialWords{0x00008, 0x80180, 0xA0000, 0xC0000, 0xE0000};

// Gives "FIELD entry N" for an index inside the setting's range and nothing outside it. The
// expected text shows which settings the header quotes a caption for; others, such as INTPOL=0,
// stay bare numbers.
std::optional<std::string> numberedCaption(const Setting& setting, int index) {
    if (index < setting.minimum || index > setting.maximum)
        return std::nullopt;
    return std::string(setting.field) + " entry " + std::to_string(index);
}

// Compares the whole header: the include guard, one commented #define per register with its
// fields, then the count and the array in register order.
TEST(CHeader, HoldsTheConstantsTheirSettingsAndTheWriteOrder) {
    EXPECT_EQ(cHeaderText(InitialWords, numberedCaption),
              "/* Travix register words, written by the Travix Configurator.\n"
              " * Each constant is the datagram of one register; the comment above it\n"
              " * lists the settings it holds. */\n"
              "#ifndef TRAVIX_REGISTERS_H\n"
              "#define TRAVIX_REGISTERS_H\n"
              "\n"
              "#include <stdint.h>\n"
              "\n"
              "/* DRVCTRL: INTPOL=0 DEDGE=0 MRES=\"MRES entry 0\" */\n"
              "#define TRAVIX_DRVCTRL UINT32_C(0x00008)\n"
              "\n"
              "/* CHOPCONF: TBL=\"TBL entry 0\" CHM=\"CHM entry 0\" RNDTF=0 TOFF=0 "
              "HDEC=\"HDEC entry 0\" HEND=0 HSTR=1 */\n"
              "#define TRAVIX_CHOPCONF UINT32_C(0x80180)\n"
              "\n"
              "/* SMARTEN: SEIMIN=\"SEIMIN entry 0\" SEDN=\"SEDN entry 0\" SEMAX=0 "
              "SEUP=\"SEUP entry 0\" SEMIN=0 */\n"
              "#define TRAVIX_SMARTEN UINT32_C(0xA0000)\n"
              "\n"
              "/* SGCSCONF: SFILT=0 SGT=0 CS=0 */\n"
              "#define TRAVIX_SGCSCONF UINT32_C(0xC0000)\n"
              "\n"
              "/* DRVCONF: TST=0 SLPH=\"SLPH entry 0\" SLPL=\"SLPL entry 0\" DISS2G=0 "
              "TS2G=\"TS2G entry 0\" SDOFF=0 VSENSE=\"VSENSE entry 0\" RDSEL=\"RDSEL entry 0\" */\n"
              "#define TRAVIX_DRVCONF UINT32_C(0xE0000)\n"
              "\n"
              "/* The datagrams in the order to write them to the chip: DRVCTRL, CHOPCONF,\n"
              " * SMARTEN, SGCSCONF, DRVCONF, the registers' order throughout the\n"
              " * configurator. */\n"
              "#define TRAVIX_DATAGRAM_COUNT 5\n"
              "static const uint32_t travix_datagrams[TRAVIX_DATAGRAM_COUNT] = {\n"
              "    TRAVIX_DRVCTRL,\n"
              "    TRAVIX_CHOPCONF,\n"
              "    TRAVIX_SMARTEN,\n"
              "    TRAVIX_SGCSCONF,\n"
              "    TRAVIX_DRVCONF,\n"
              "};\n"
              "\n"
              "#endif /* TRAVIX_REGISTERS_H */\n");
}

// With SDOFF set the chip reads DRVCTRL as coil currents once DRVCONF is
// written: the comment says so, and the array writes DRVCONF first.
TEST(CHeader, WritesDrvConfFirstWhenItsSdoffMakesDrvCtrlCoilCurrents) {
    // DRVCONF 0xE0080 has bit 7 (SDOFF) set, so the expected DRVCTRL comment splits 0x3E1F0 into
    // PHA, CA, PHB and CB.
    const std::string header =
        cHeaderText({0x3E1F0, 0x80181, 0xA0000, 0xC0005, 0xE0080}, numberedCaption);
    EXPECT_NE(header.find("/* DRVCTRL (coil current): PHA=1 CA=240 PHB=1 CB=240 */\n"),
              std::string::npos)
        << header;
    EXPECT_NE(header.find("DRVCONF first,\n * since its SDOFF=1 makes the chip read DRVCTRL as "
                          "coil currents"),
              std::string::npos)
        << header;
    // DRVCONF moves to the front, and the other four keep their order behind it.
    EXPECT_NE(header.find("= {\n    TRAVIX_DRVCONF,\n    TRAVIX_DRVCTRL,\n    TRAVIX_CHOPCONF,\n"
                          "    TRAVIX_SMARTEN,\n    TRAVIX_SGCSCONF,\n};"),
              std::string::npos)
        << header;
}

TEST(CHeader, RefusesAWordOfAnotherRegister) {
    Words words = InitialWords;
    // The CHOPCONF word 0x80180 in DRVCONF's slot must make cHeaderText throw rather than write a
    // header.
    words[4] = 0x80180;
    EXPECT_THROW(cHeaderText(words, numberedCaption), std::invalid_argument);
}

// ---- Compiled ------------------------------------------------------------

// Includes the header twice (its guard lets the second pass), uses every
// constant where only a constant expression may stand (a static initialiser,
// case labels, #if) and prints the constants and the array, one pair a line.
constexpr const char* Program = R"(#include "travix_registers.h"
#include "travix_registers.h"

#include <stdio.h>

#if TRAVIX_DRVCONF < 0xE0000 || TRAVIX_DRVCONF > 0xFFFFF
#error "TRAVIX_DRVCONF is no DRVCONF word in #if"
#endif

static const uint32_t constants[] = {TRAVIX_DRVCTRL, TRAVIX_CHOPCONF, TRAVIX_SMARTEN,
                                     TRAVIX_SGCSCONF, TRAVIX_DRVCONF};

static const char* nameOf(uint32_t word) {
    switch (word) {
    case TRAVIX_DRVCTRL: return "DRVCTRL";
    case TRAVIX_CHOPCONF: return "CHOPCONF";
    case TRAVIX_SMARTEN: return "SMARTEN";
    case TRAVIX_SGCSCONF: return "SGCSCONF";
    case TRAVIX_DRVCONF: return "DRVCONF";
    default: return "?";
    }
}

int main(void) {
    unsigned i;
    for (i = 0; i < TRAVIX_DATAGRAM_COUNT; ++i)
        printf("%s %lx %lx\n", nameOf(travix_datagrams[i]), (unsigned long)constants[i],
               (unsigned long)travix_datagrams[i]);
    return 0;
}
)";

// A second unit that includes the header and uses none of it: the array must
// not cost it a warning.
constexpr const char* UnusedInclude = R"(#include "travix_registers.h"

int travix_unused_include(void);
int travix_unused_include(void) { return 0; }
)";

// One header to compile: name goes into the test name, and words go into cHeaderText together with
// captions.
struct Configuration {
    const char* name;
    Words words;
    EntryCaptions captions;
};

// One compiler paired with one configuration, making one row of CompiledHeader.
struct HeaderCompileCase {
    Compiler compiler;
    Configuration configuration;
};

void PrintTo(const HeaderCompileCase& row, std::ostream* out) {
    *out << row.compiler.name << ' ' << row.configuration.name;
}

// The order the header's array writes the words in: the registers' order, or
// DRVCONF first when its SDOFF is set (bit 7).
std::array<RegisterId, 5> writeOrder(const std::array<RegisterWord, 5>& words) {
    // Reads bit 7 of the word at DRVCONF's index; RegisterId values double as indexes into the
    // word array. Example: 0xE0080 has bit 7 set, so DRVCONF comes first, while 0xE0000 keeps
    // register order.
    if ((words[std::size_t(RegisterId::DrvConf)] >> 7 & 1) == 0)
        return {RegisterId::DrvCtrl, RegisterId::ChopConf, RegisterId::SmartEn,
                RegisterId::SgcsConf, RegisterId::DrvConf};
    return {RegisterId::DrvConf, RegisterId::DrvCtrl, RegisterId::ChopConf, RegisterId::SmartEn,
            RegisterId::SgcsConf};
}

// Captions that would end, nest or splice a comment if they reached it as they are.
std::optional<std::string> hostileCaption(const Setting&, int index) {
    static const char* const Captions[] = {"*/ int broken;", "/* nested", "line ?\?/", "a\\",
                                           "two\nlines"};
    return std::string(Captions[std::size_t(index) % std::size(Captions)]);
}

// Every configuration runs under every compiler. The DRVCONF words 0xFF7F0 and 0xEFFFF have bit 7
// set, so two of the three also check the DRVCONF-first order.
const Configuration Configurations[] = {
    {"InitialWords", InitialWords, numberedCaption},
    {"EveryFieldAtItsLargest", {0x00309, 0x9FFF7, 0xAEF6F, 0xD7F1F, 0xFF7F0}, numberedCaption},
    {"HostileCaptions", {0x0030F, 0x9D7F7, 0xBFFFF, 0xC4000, 0xEFFFF}, hostileCaption},
};

// Pairs every compiler with every configuration, compilers outermost, giving three rows per
// compiler.
std::vector<HeaderCompileCase> headerCompileCases() {
    std::vector<HeaderCompileCase> cases;
    for (const Compiler& compiler : Compilers)
        for (const Configuration& configuration : Configurations)
            cases.push_back({compiler, configuration});
    return cases;
}

class CompiledHeader : public testing::TestWithParam<HeaderCompileCase> {
  protected:
    void SetUp() override {
        // Skips rather than fails where no compilers can run, giving CompilersMissing as the
        // reason.
        if (!CompilersRun)
            GTEST_SKIP() << CompilersMissing;
    }
};

TEST_P(CompiledHeader, PrintsTheWords) {
    const auto& [compiler, configuration] = GetParam();
    const std::string header = cHeaderText(configuration.words, configuration.captions);
    const HeaderProgramRun run =
        compileAndRun(compiler, header, {{"program", Program}, {"unused", UnusedInclude}});
    // A compile failure prints the command, the compiler's output and the header it was given.
    ASSERT_TRUE(run.compiled) << run.command << '\n' << run.output << "\nin the header\n" << header;
    ASSERT_EQ(run.status, 0) << run.output;

    // With SDOFF set, DRVCONF is written first, so that DRVCTRL is read as coil currents.
    std::ostringstream expected;
    for (std::size_t i = 0; i < AllRegisters.size(); ++i) {
        const RegisterWord constant = configuration.words[i];
        const RegisterId id = writeOrder(configuration.words)[i];
        const RegisterWord word = configuration.words[std::size_t(id)];
        expected << registerInfo(id).name << ' ' << std::hex << constant << ' ' << word << std::dec
                 << '\n';
    }
    EXPECT_EQ(run.output, expected.str());
}

// Test names join the compiler's name and the configuration's name with an underscore.
INSTANTIATE_TEST_SUITE_P(Compilers, CompiledHeader, testing::ValuesIn(headerCompileCases()),
                         [](const auto& info) {
                             return std::string(info.param.compiler.name) + '_' +
                                    info.param.configuration.name;
                         });

} // namespace

// ---- Prefixes and ASCII --------------------------------------------------

namespace {

// Captions with characters that have no ASCII form, one kind per list.
std::optional<std::string> unitCaption(const Setting& setting, int index) {
    // TBL gets a micro sign, HDEC a Greek mu, CHM a degree sign, and SEDN two question marks
    // before an accented letter. Every other field inside its range gets its own name.
    if (index < setting.minimum || index > setting.maximum)
        return std::nullopt;
    if (setting.field == "TBL")
        return "3.2\u00b5s";
    if (setting.field == "HDEC")
        return "1.6\u03bcs";
    if (setting.field == "CHM")
        return "25\u00b0C";
    if (setting.field == "SEDN")
        return "??\u00e9";
    return std::string(setting.field);
}

// The macros and guard carry the prefix as given and the array its lower-case form; nothing of the
// default TRAVIX name may remain.
TEST(CHeader, NamesEverythingAfterThePrefix) {
    const std::string header = cHeaderText(InitialWords, numberedCaption, "X_AXIS");
    for (const char* line :
         {"#ifndef X_AXIS_H\n", "#define X_AXIS_H\n", "#define X_AXIS_DRVCTRL UINT32_C(0x00008)\n",
          "#define X_AXIS_DRVCONF UINT32_C(0xE0000)\n", "#define X_AXIS_DATAGRAM_COUNT 5\n",
          "static const uint32_t x_axis_datagrams[X_AXIS_DATAGRAM_COUNT] = {\n",
          "    X_AXIS_SGCSCONF,\n", "#endif /* X_AXIS_H */\n"})
        EXPECT_NE(header.find(line), std::string::npos) << line << "in\n" << header;
    EXPECT_EQ(header.find("TRAVIX"), std::string::npos) << header;
    EXPECT_EQ(header.find("travix_"), std::string::npos) << header;
}

// A prefix to refuse, the exact problem text expected for it, and a name for the test.
struct PrefixRefusal {
    const char* name;
    std::string prefix;
    const char* problem;
};

void PrintTo(const PrefixRefusal& row, std::ostream* out) {
    *out << row.name;
}

class RefusedPrefix : public testing::TestWithParam<PrefixRefusal> {};

TEST_P(RefusedPrefix, IsNamedAndNoHeaderIsWritten) {
    const PrefixRefusal& row = GetParam();
    // The same prefix must both yield the problem text and make cHeaderText throw.
    EXPECT_EQ(headerPrefixProblem(row.prefix), std::optional<std::string>(row.problem));
    EXPECT_THROW(cHeaderText(InitialWords, numberedCaption, row.prefix), std::invalid_argument);
}

// 65 characters is one over the limit; AcceptsThePrefixesOfAxes accepts exactly 64.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, RefusedPrefix,
    testing::Values(
        PrefixRefusal{"Empty", "", "the prefix is empty"},
        PrefixRefusal{"LeadingDigit", "1AXIS", "the prefix must start with a letter"},
        PrefixRefusal{"LeadingUnderscore", "_AXIS", "the prefix must start with a letter"},
        PrefixRefusal{"Hyphen", "X-AXIS", "the prefix may hold only letters, digits and \"_\""},
        PrefixRefusal{"Space", "X AXIS", "the prefix may hold only letters, digits and \"_\""},
        PrefixRefusal{"NonAscii", "X\u00b5", "the prefix may hold only letters, digits and \"_\""},
        PrefixRefusal{"Longer", std::string(65, 'X'), "the prefix is longer than 64 characters"}),
    [](const auto& info) { return std::string(info.param.name); });

// Lower-case letters and digits after a first letter pass, as do 64 characters, the longest
// allowed.
TEST(CHeader, AcceptsThePrefixesOfAxes) {
    for (const std::string& prefix :
         {std::string("X"), std::string("AXIS_2"), std::string("extruder0"), std::string(64, 'Z')})
        EXPECT_EQ(headerPrefixProblem(prefix), std::nullopt) << prefix;
}

TEST(CHeader, IsAsciiWithMicroAsU) {
    const std::string header = cHeaderText(InitialWords, unitCaption);
    for (char c : header)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << header;
    // Both the micro sign and the Greek mu become u.
    EXPECT_NE(header.find("TBL=\"3.2us\""), std::string::npos) << header;
    EXPECT_NE(header.find("HDEC=\"1.6us\""), std::string::npos) << header;
    // One "?" per character that has no ASCII form; "???" must not become a trigraph.
    EXPECT_NE(header.find("CHM=\"25?C\""), std::string::npos) << header;
    EXPECT_NE(header.find("SEDN=\"? ? ?\""), std::string::npos) << header;
    // A second call must give the same text, so the replacement depends only on the captions.
    EXPECT_EQ(cHeaderText(InitialWords, unitCaption), header);
}

// Two axes' headers in one program, in C and C++: each axis's constants and
// array hold its own words.
constexpr const char* TwoAxesProgram = R"(#include "x_axis.h"
#include "y_axis.h"

#include <stdio.h>

int main(void) {
    unsigned i;
    for (i = 0; i < X_DATAGRAM_COUNT; ++i)
        printf("X %lx\n", (unsigned long)x_datagrams[i]);
    for (i = 0; i < Y_DATAGRAM_COUNT; ++i)
        printf("Y %lx\n", (unsigned long)y_datagrams[i]);
    printf("%lx %lx\n", (unsigned long)X_CHOPCONF, (unsigned long)Y_CHOPCONF);
    return 0;
}
)";

// Skips like CompiledHeader when no compilers can run.
class TwoAxes : public testing::TestWithParam<Compiler> {
  protected:
    void SetUp() override {
        if (!CompilersRun)
            GTEST_SKIP() << CompilersMissing;
    }
};

TEST_P(TwoAxes, CompileIntoOneProgramWithTheirOwnWords) {
    const Words x = InitialWords;
    // Y's DRVCONF 0xFF7F0 has bit 7 set and X's does not, so the two arrays come out in different
    // orders.
    const Words y{0x00309, 0x9FFF7, 0xAEF6F, 0xD7F1F, 0xFF7F0};
    const HeaderProgramRun run =
        compileAndRun(GetParam(),
                      {{"x_axis.h", cHeaderText(x, unitCaption, "X")},
                       {"y_axis.h", cHeaderText(y, unitCaption, "Y")}},
                      {{"program", TwoAxesProgram},
                       {"unused", "#include \"x_axis.h\"\n#include \"y_axis.h\"\n"
                                  "int unused(void);\nint unused(void) { return 0; }\n"}});
    ASSERT_TRUE(run.compiled) << run.command << '\n' << run.output;
    ASSERT_EQ(run.status, 0) << run.output;
    std::ostringstream expected;
    for (RegisterId id : writeOrder(x))
        expected << "X " << std::hex << x[std::size_t(id)] << '\n';
    for (RegisterId id : writeOrder(y))
        expected << "Y " << std::hex << y[std::size_t(id)] << '\n';
    // Index 1 is CHOPCONF, so this line reads "80180 9fff7".
    expected << std::hex << x[1] << ' ' << y[1] << '\n';
    EXPECT_EQ(run.output, expected.str());
}

INSTANTIATE_TEST_SUITE_P(Compilers, TwoAxes, testing::ValuesIn(Compilers),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
