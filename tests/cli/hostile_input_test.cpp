// Hostile inputs to the readers of register files and capture lines: every
// one reported with the file (or standard input) and the line, and nothing
// printed, since a register file or header built from part of an input is a
// wrong one.
#include "tool_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A register file as the window writes it, to be damaged line by line.
const std::string GoodFile = "# Travix register file\n"
                             "DRVCTRL  000204\n"
                             "CHOPCONF 088184\n"
                             "SMARTEN  0A0302\n"
                             "SGCSCONF 0C0014\n"
                             "DRVCONF  0E0040\n"
                             "RSENSE   0.33\n";

struct HostileCase {
    const char* name;
    std::string line; // added after the good file, as its line 8
    std::string message;
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

const HostileCase HostileLines[] = {
    {"Register_name_without_its_word", "CHOPCONF", "CHOPCONF needs a datagram after its name"},
    {"Transfer_cut_short", "spi-1: 08 01",
     "the transfer holds 16 bits, fewer than a datagram's 20; a 20-bit transfer split into bytes "
     "loses its last bits: decode it with wordsize=20"},
    {"Name_that_its_word_does_not_match", "SMARTEN 0C0014",
     "\"0C0014\" selects SGCSCONF, not SMARTEN"},
    {"Bad_hex", "DRVCONF 0E00G0",
     "\"0E00G0\" is not a datagram: expected hexadecimal digits, at most FFFFFFFF"},
    {"Byte_that_is_not_UTF_8",
     "DRVCONF 0E\xFF"
     "040",
     "\"0E\\xFF040\" is not a datagram: expected hexadecimal digits, at most FFFFFFFF"},
    {"NUL_byte", std::string("0E0040\0", 7),
     "\"0E0040\\x00\" is not a datagram: expected hexadecimal digits, at most FFFFFFFF"},
    {"Escape_sequence_in_a_transfer", "spi-1: 0E \x1B[2J 40",
     "\"\\x1B[2J\" is not a byte: a transfer of several words is read as bytes, two hexadecimal "
     "digits each"},
    {"Sense_resistance_not_a_number", "RSENSE 0.33ohm",
     "\"0.33ohm\" is not a resistance: expected ohms, at least 0, with \".\" as decimal "
     "separator, such as 0.33"},
};

class HostileFromFile : public testing::TestWithParam<HostileCase> {
  protected:
    void SetUp() override {
        path = fs::temp_directory_path() /
               ("travix-hostile-" + std::to_string(::getpid()) + "-" + GetParam().name);
        std::ofstream(path, std::ios::binary) << GoodFile << GetParam().line << '\n';
    }
    void TearDown() override { fs::remove(path); }

    fs::path path;
};

TEST_P(HostileFromFile, NamesTheFileAndLineAndPrintsNothing) {
    const ToolRun run = runTool({"encode", "--register-file", "--from-file", path.string()});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "travix-datagram: \"" + path.string() + "\" line 8: " + GetParam().message + "\n");
    EXPECT_EQ(run.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Lines, HostileFromFile, testing::ValuesIn(HostileLines),
                         [](const auto& info) { return std::string(info.param.name); });

class HostileHeaderInput : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileHeaderInput, NamesTheLineAndPrintsNothing) {
    const ToolRun run = runTool({"header"}, GoodFile + GetParam().line + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "travix-datagram: standard input line 8: " + GetParam().message + "\n");
    EXPECT_EQ(run.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Lines, HostileHeaderInput, testing::ValuesIn(HostileLines),
                         [](const auto& info) { return std::string(info.param.name); });

// A register given twice counts with its last word, as captures repeat
// registers all the time; the window, which loads a file all at once,
// refuses a second one instead.
TEST(HostileFromFile, RegisterGivenTwiceCountsWithItsLastWord) {
    const ToolRun run = runTool({"encode", "--register-file", "--from-file", "-", "CHOPCONF"},
                                GoodFile + "CHOPCONF 080180\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\nCHOPCONF 080180  #"), std::string::npos) << run.out;
}

TEST(UnreadableFromFile, FileWithoutReadPermissionIsAReadError) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no POSIX read permission to take away";
#else
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file: read permission cannot be taken away";
    const fs::path path =
        fs::temp_directory_path() / ("travix-unreadable-" + std::to_string(::getpid()));
    std::ofstream(path) << GoodFile;
    fs::permissions(path, fs::perms::none);
    const ToolRun run = runTool({"encode", "--register-file", "--from-file", path.string()});
    fs::remove(path);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "travix-datagram: cannot read \"" + path.string() + "\": Permission denied\n");
    EXPECT_EQ(run.status, 4);
#endif
}

} // namespace
