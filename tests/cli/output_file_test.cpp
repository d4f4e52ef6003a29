// header and encode --output FILE: the file holds what standard output would
// have, written whole; a failing run leaves the old file as it was and no
// other file beside it.
#include "tool_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string RegisterFile = "DRVCTRL  000204\n"
                                 "CHOPCONF 088184\n"
                                 "SMARTEN  0A0302\n"
                                 "SGCSCONF 0C0014\n"
                                 "DRVCONF  0E0040\n"
                                 "RSENSE   0.33\n";
// Written into the target before a run. Finding it unchanged afterwards shows that a failing run
// did not touch the file.
const std::string OldContent = "old content, kept unless the run succeeds\n";

// A folder of the test's own, removed with everything in it.
class Folder {
  public:
    // The name joins the process id and the test name, so parallel runs and separate cases never
    // share a folder. Leftovers from an earlier crashed run are removed before the folder is
    // created.
    Folder()
        : path_(fs::temp_directory_path() /
                ("travix-output-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // Owner permissions are added back first, since AFolderWithoutWritePermissionIsRefused removes
    // write permission and remove_all could not delete the entries otherwise. The error_code
    // overloads keep the destructor from throwing.
    ~Folder() {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // Only builds the path; nothing is created.
    std::string path(const std::string& name) const { return (path_ / name).string(); }
    // Writes in binary so line endings stay as given, and returns the full path for use as an
    // argument.
    std::string put(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
        return path(name);
    }
    // Reads the whole file as bytes. A file that cannot be opened reads as an empty string.
    std::string read(const std::string& name) const {
        std::ifstream file(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    // Lists the folder's direct entries. A temporary file left beside the output, or an output put
    // somewhere unexpected, shows up as an extra name.
    std::set<std::string> names() const {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(path_))
            names.insert(entry.path().filename().string());
        return names;
    }
    const fs::path& root() const { return path_; }

  private:
    fs::path path_;
};

// The arguments with "@in" replaced by the input file's path.
std::vector<std::string> withInput(std::vector<std::string> args, const std::string& input) {
    for (std::string& arg : args)
        if (arg == "@in")
            arg = input;
    return args;
}

// A run that succeeds, of each command.
struct CommandRun {
    std::vector<std::string> args;
    std::string input;
};
// One successful header run, which reads RegisterFile from standard input, and one encode run,
// which needs no input. Tests that must hold for both commands loop over these.
const CommandRun EachCommand[] = {{{"header"}, RegisterFile}, {{"encode", "TOFF=4"}, ""}};

// --output and its value are inserted just after the command name, so args must not be empty.
ToolRun runWithOutput(const CommandRun& command, const std::string& output) {
    std::vector<std::string> args = command.args;
    args.insert(args.begin() + 1, {"--output", output});
    return runTool(args, command.input);
}

// The same text is used both as standard input and as the content of the file named by "@in".
struct WrittenCase {
    const char* name;
    std::vector<std::string> args; // the command without --output; "@in" names the input file
    std::string input;             // standard input, and the input file's content
};

void PrintTo(const WrittenCase& c, std::ostream* os) {
    *os << c.name;
}

class OutputWritten : public testing::TestWithParam<WrittenCase> {};

// A plain run without --output gives the reference bytes. The --output run must then write exactly
// those bytes into the file and print nothing on standard output.
TEST_P(OutputWritten, HoldsTheBytesOfStandardOutputInPlaceOfTheOldFile) {
    const Folder folder;
    const std::string input = folder.put("input.travix", GetParam().input);
    const std::string output = folder.put("result", OldContent);
    const CommandRun command{withInput(GetParam().args, input), GetParam().input};
    const ToolRun plain = runTool(command.args, command.input);
    ASSERT_EQ(plain.status, 0) << plain.err;

    const ToolRun run = runWithOutput(command, output);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // Messages still go to standard error unchanged. The Header_with_a_note_on_standard_error case
    // covers this.
    EXPECT_EQ(run.err, plain.err);
    EXPECT_EQ(folder.read("result"), plain.out);
    // Only the input and the result remain, so no temporary file used for the write is left
    // behind.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"input.travix", "result"}));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, OutputWritten,
    testing::Values(WrittenCase{"Header_of_standard_input", {"header"}, RegisterFile},
                    WrittenCase{"Header_of_a_file_with_a_prefix",
                                {"header", "--prefix", "X_AXIS", "@in"},
                                RegisterFile},
                    WrittenCase{"Header_with_a_note_on_standard_error",
                                {"header"},
                                "000204\n080180\n0A0302\n0C0014\n0E0040\n"},
                    WrittenCase{"Encode_all_five_words", {"encode", "MRES=16", "TOFF=4"}, ""},
                    WrittenCase{
                        "Encode_one_register", {"encode", "CHOPCONF", "TOFF=5", "HSTR=4"}, ""},
                    WrittenCase{"Encode_the_coil_current_form",
                                {"encode", "DRVCTRL", "PHA=0", "CA=248", "PHB=1", "CB=0"},
                                ""},
                    WrittenCase{"Encode_a_register_file_from_a_file",
                                {"encode", "--register-file", "--from-file", "@in", "TOFF=5"},
                                RegisterFile}),
    [](const testing::TestParamInfo<WrittenCase>& info) { return info.param.name; });

// The output names the input file itself. The run must read the input completely before it
// replaces it, or it would read its own partial output.
TEST(Output, ReplacesTheFileItWasReadFrom) {
    const Folder folder;
    const std::string file = folder.put("motor.travix", RegisterFile);
    const ToolRun plain = runTool({"encode", "--register-file", "--from-file", file, "TOFF=5"});
    ASSERT_EQ(plain.status, 0) << plain.err;

    const ToolRun run =
        runTool({"encode", "--register-file", "--from-file", file, "TOFF=5", "--output", file});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(folder.read("motor.travix"), plain.out);
    EXPECT_EQ(folder.names(), std::set<std::string>{"motor.travix"});
}

// "-" writes to standard output and must match a run without --output.
TEST(Output, DashIsStandardOutput) {
    const Folder folder;
    for (const CommandRun& command : EachCommand) {
        const ToolRun run = runWithOutput(command, "-");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, runTool(command.args, command.input).out) << command.args.front();
    }
    // No file named "-" (or anything else) may appear in the folder.
    EXPECT_TRUE(folder.names().empty());
}

struct KeptCase {
    const char* name;
    std::vector<std::string> args; // --output FILE is added
    std::string input;
    int status;
    std::string err; // the start of standard error
};

void PrintTo(const KeptCase& c, std::ostream* os) {
    *os << c.name;
}

class OldFileKept : public testing::TestWithParam<KeptCase> {};

// Each case fails before any output is finished. The old header must survive byte for byte, with
// no other file next to it.
TEST_P(OldFileKept, WhenTheRunFails) {
    const Folder folder;
    const std::string output = folder.put("travix_registers.h", OldContent);
    std::vector<std::string> args = GetParam().args;
    args.insert(args.begin() + 1, {"--output", output});
    const ToolRun run = runTool(args, GetParam().input);
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_EQ(run.out, "");
    // rfind at position 0 checks only that standard error starts with the expected text. The rest
    // of the message is left free.
    EXPECT_EQ(run.err.rfind(GetParam().err, 0), 0) << run.err;
    EXPECT_EQ(folder.read("travix_registers.h"), OldContent);
    EXPECT_EQ(folder.names(), std::set<std::string>{"travix_registers.h"});
}

// The statuses are 1 for bad input or a word refused by --strict, and 2 for a setting given to the
// wrong register.
INSTANTIATE_TEST_SUITE_P(
    Failures, OldFileKept,
    testing::Values(
        KeptCase{"Header_of_a_bad_line",
                 {"header"},
                 RegisterFile + "0x12G\n",
                 1,
                 "travix-datagram: standard input line 7: \"0x12G\" is not a datagram"},
        KeptCase{"Header_without_a_register",
                 {"header"},
                 "000204\n088184\n",
                 1,
                 "travix-datagram: the input holds no datagram of SMARTEN, SGCSCONF, DRVCONF"},
        KeptCase{"Header_of_a_word_refused_by_strict",
                 {"header", "--strict"},
                 "000204\n080180\n0A0302\n0C0014\n0E0040\n",
                 1,
                 "travix-datagram: standard input line 2: 080180: "},
        KeptCase{"Encode_of_a_word_refused_by_strict",
                 {"encode", "--strict", "CHOPCONF", "TOFF=0"},
                 "",
                 1,
                 "travix-datagram: CHOPCONF "},
        KeptCase{"Encode_from_a_bad_line",
                 {"encode", "--from-file", "-"},
                 "0x12G\n",
                 1,
                 "travix-datagram: standard input line 1: \"0x12G\" is not a datagram"},
        KeptCase{"Encode_of_an_unknown_setting",
                 {"encode", "DRVCTRL", "TOFF=3"},
                 "",
                 2,
                 "travix-datagram: TOFF is a setting of CHOPCONF, not of DRVCTRL"}),
    [](const testing::TestParamInfo<KeptCase>& info) { return info.param.name; });

// The output path is relative to the test's folder. Its parent may be missing, may be a file, or
// the path may be a folder.
struct RefusedCase {
    const char* name;
    std::string output; // in the test's folder, which holds the file "old.h"
    int status;
    std::string message; // "@out" stands for the output's path in quotes
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class OutputRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(OutputRefused, NamesTheFileAndWhyAndLeavesTheFolderAsItWas) {
    const Folder folder;
    folder.put("old.h", OldContent);
    fs::create_directory(folder.root() / "folder");
    const std::string output = folder.path(GetParam().output);
    std::string message = GetParam().message;
    // Every message must contain "@out"; otherwise find returns npos and replace throws.
    message.replace(message.find("@out"), 4, "\"" + output + "\"");
    for (const CommandRun& command : EachCommand) {
        const ToolRun run = runWithOutput(command, output);
        EXPECT_EQ(run.status, GetParam().status) << command.args.front();
        EXPECT_EQ(run.out, "") << command.args.front();
        EXPECT_EQ(run.err, "travix-datagram: " + message + "\n") << command.args.front();
        EXPECT_EQ(folder.names(), (std::set<std::string>{"folder", "old.h"}));
        // Nothing may be written inside the subfolder, not even when it is the named output.
        EXPECT_TRUE(fs::is_empty(folder.root() / "folder"));
        EXPECT_EQ(folder.read("old.h"), OldContent);
    }
}

#ifdef _WIN32
// A path that goes on through a file is not found there.
const std::string ThroughAFile = "No such file or directory";
#else
// The error text the platform gives when a path continues through a regular file.
const std::string ThroughAFile = "Not a directory";
#endif

// A write that fails gets status 5. A name ending in a separator is refused as a usage error,
// status 2, before any file is touched.
INSTANTIATE_TEST_SUITE_P(
    Destinations, OutputRefused,
    testing::Values(RefusedCase{"A_missing_folder", "missing/out.h", 5,
                                "cannot write @out: No such file or directory"},
                    RefusedCase{"A_folder_that_is_a_file", "old.h/out.h", 5,
                                "cannot write @out: " + ThroughAFile},
                    RefusedCase{"A_folder", "folder", 5, "cannot write @out: Is a directory"},
                    RefusedCase{"A_name_ending_in_a_separator", "folder/", 2,
                                "--output @out names a folder, not a file"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// An empty --output is a usage error for both commands, not standard output.
TEST(Output, AnEmptyNameIsAUsageError) {
    for (const CommandRun& command : EachCommand) {
        const ToolRun run = runWithOutput(command, "");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  "travix-datagram: --output needs a file name, or - for standard output\n");
    }
}

// Write permission is removed from the folder, not from the file, so no file can be created beside
// the old one.
TEST(Output, AFolderWithoutWritePermissionIsRefused) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no POSIX write permission on folders";
#else
    const Folder folder;
    const std::string output = folder.put("travix_registers.h", OldContent);
    fs::permissions(folder.root(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // If the folder stays writable anyway, the user is root, and the case cannot be tested.
    if (::access(folder.root().c_str(), W_OK) == 0)
        GTEST_SKIP() << "this user writes into a folder without write permission (root)";
    // The header command from EachCommand, which reads RegisterFile from standard input.
    const ToolRun run = runWithOutput(EachCommand[0], output);
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.err, "travix-datagram: cannot write \"" + output + "\": Permission denied\n");
    EXPECT_EQ(folder.read("travix_registers.h"), OldContent);
    // The old file is kept and no other file was created.
    EXPECT_EQ(folder.names(), std::set<std::string>{"travix_registers.h"});
#endif
}

} // namespace
