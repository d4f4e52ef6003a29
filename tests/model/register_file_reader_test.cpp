// Files that are no register file, each refused with a message that names it.
#include "model/register_file_reader.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#endif
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

using namespace travix;
namespace fs = std::filesystem;

namespace {

// A folder of its own per test, removed afterwards.
class ReaderFolder : public testing::Test {
  protected:
    // The process id and a counter give each test a folder of its own, even when several test
    // processes run at once. A leftover folder under that name is removed first.
    void SetUp() override {
        static int made = 0;
        folder = fs::temp_directory_path() /
                 ("travix-reader-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path folder;
};

// Binary mode writes the bytes as given, so "\n" stays one byte on Windows and the file sizes
// match the limits exactly. The temporary stream closes at the end of its statement, before the
// path is returned.
fs::path writeFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// Gives the refusal's message, or "(accepted)" when the file read, so a comparison with an
// expected message also shows a wrong acceptance.
std::string refusalOf(const RegisterFileRead& read) {
    const auto* refused = std::get_if<RegisterFileRefusal>(&read);
    return refused != nullptr ? refused->message : std::string("(accepted)");
}

// ---- The hostile-file table ----------------------------------------------

struct HostileFile {
    const char* name;
    // Makes the file in the folder and returns its path.
    std::function<fs::path(const fs::path& folder)> make;
    std::string why; // what the message says after the file's name
};

void PrintTo(const HostileFile& row, std::ostream* out) {
    *out << row.name;
}

class HostileRegisterFile : public ReaderFolder, public testing::WithParamInterface<HostileFile> {};

// Captures the content by value, because the lambda runs later, once the test has its folder.
std::function<fs::path(const fs::path&)> text(std::string content) {
    return
        [content](const fs::path& folder) { return writeFile(folder / "motor.travix", content); };
}

// The resident memory high-water mark of the process, in kibibytes.
long peakMemoryKiB() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    ::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    // PeakWorkingSetSize counts bytes, hence the division by 1024.
    return long(counters.PeakWorkingSetSize / 1024);
#else
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the resident high-water mark the system keeps for this process.
    return usage.ru_maxrss;
#endif
}

// A named pipe in the folder; none (an empty path) where the file system has
// no named pipes.
fs::path namedPipe([[maybe_unused]] const fs::path& folder) {
#ifdef _WIN32
    // The empty path makes the test skip.
    return {};
#else
    // Opening a pipe for reading waits for a writer for ever.
    const fs::path path = folder / "pipe.travix";
    // EXPECT_EQ records a failed mkfifo but still returns the path, so the test goes on and fails
    // on the message.
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
#endif
}

TEST_P(HostileRegisterFile, IsRefusedWithAMessageNamingIt) {
    const HostileFile& row = GetParam();
#ifdef __EMSCRIPTEN__
    if (std::string_view(row.name) == "NamedPipe")
        GTEST_SKIP() << "WebAssembly under node has no named pipes";
#endif
    // Each row makes its file in the fresh folder of this test.
    const fs::path path = row.make(folder);
    if (path.empty())
        GTEST_SKIP() << "Windows' file system holds no named pipes";
    // The high-water mark only grows, so the difference is how far reading this one file raised
    // it.
    const long memoryBefore = peakMemoryKiB();
    const RegisterFileRead read = readRegisterFile(path);
    // The message must start with the path exactly as it was passed, followed by the row's reason.
    EXPECT_EQ(refusalOf(read), path.string() + row.why);
    // Refused by its size or its first bad line: never held in memory whole.
    EXPECT_LT(peakMemoryKiB() - memoryBefore, 16 * 1024);
}

const std::string Good = "# Travix register file\n"
                         "DRVCTRL  000008\n"
                         "CHOPCONF 080180\n";

// The truncated rows cut a valid file in mid-token; "0A" is read as a whole word and selects
// DRVCTRL. The size rows are refused before any reading: one byte over the 1 MiB limit, and a 100
// MiB file, 104857600 bytes, that would break the memory check if it were read whole.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileRegisterFile,
    testing::Values(
        HostileFile{"TruncatedName", text(Good + "SMART"),
                    ", line 4: \"SMART\" is not a register name: expected DRVCTRL, CHOPCONF, "
                    "SMARTEN, SGCSCONF (or SGSCONF), DRVCONF or RSENSE"},
        HostileFile{"TruncatedWord", text(Good + "SMARTEN  0A"),
                    ", line 4: \"0A\" selects DRVCTRL, not SMARTEN"},
        HostileFile{"TruncatedAfterTheName", text(Good + "SMARTEN "),
                    ", line 4: SMARTEN needs a datagram after its name"},
        HostileFile{"NameThatDoesNotMatchTheWord", text(Good + "DRVCONF 080180\n"),
                    ", line 4: \"080180\" selects CHOPCONF, not DRVCONF"},
        HostileFile{"RegisterTwice", text(Good + "CHOPCONF 094557\n"),
                    ", line 4: CHOPCONF appears a second time; first on line 3"},
        HostileFile{"BadHex", text(Good + "SMARTEN 0A00O0\n"),
                    ", line 4: \"0A00O0\" is not a datagram: expected hexadecimal digits, at "
                    "most FFFFFFFF"},
        HostileFile{"NotUtf8", text(Good + "# Motor f\xFCr Achse X\n"),
                    ", line 4: is not UTF-8 text"},
        HostileFile{"NulBytes", text(Good + std::string(8, '\0')),
                    ", line 4: holds a NUL byte; a register file is text"},
        HostileFile{"Empty", text(""), ": holds no register word and no RSENSE"},
        HostileFile{"OneByteAboveTheLimit",
                    text(Good + std::string(RegisterFileSizeLimit + 1 - Good.size(), '#')),
                    ": is 1048577 bytes; a register file is at most 1048576 bytes (1 MiB)"},
        HostileFile{"HundredMegabytes",
                    [](const fs::path& folder) {
                        // Sparse: the disk holds none of it, the size says 100 MB.
                        const fs::path path = folder / "disk.img";
                        std::ofstream(path) << Good;
                        // resize_file extends the file without writing the new bytes, so the file
                        // is sparse where the file system supports it.
                        fs::resize_file(path, 100 * 1024 * 1024);
                        return path;
                    },
                    ": is 104857600 bytes; a register file is at most 1048576 bytes (1 MiB)"},
        HostileFile{"Folder",
                    [](const fs::path& folder) {
                        // A folder made under the name a register file would have.
                        fs::create_directory(folder / "motor.travix");
                        return folder / "motor.travix";
                    },
                    ": is a folder, not a register file"},
        HostileFile{"NamedPipe", namedPipe, ": is not a regular file"},
        HostileFile{"Missing", [](const fs::path& folder) { return folder / "gone.travix"; },
                    ": no such file"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Permissions ---------------------------------------------------------

#ifndef _WIN32
// Reads the file in a child process without the rights of root, since root
// reads every file whatever its permissions say. The child reports the
// message through a pipe.
std::string refusalReadAsNobody(const fs::path& path) {
    // pipeEnds[0] is the read end and pipeEnds[1] the write end.
    std::array<int, 2> pipeEnds{};
    if (::pipe(pipeEnds.data()) != 0)
        return "(no pipe)";
    // fork returns 0 in the child, and both processes hold copies of both pipe ends.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        constexpr gid_t NobodyGroup = 65534;
        constexpr uid_t Nobody = 65534;
        // Only root drops its rights, setting the group before the user because after setuid it
        // may no longer change its group. Exit status 2 tells the parent the drop failed.
        if (::geteuid() == 0 && (::setgid(NobodyGroup) != 0 || ::setuid(Nobody) != 0))
            ::_exit(2);
        // The child reads the file as the lowered user and writes the refusal text into the pipe.
        const std::string message = refusalOf(readRegisterFile(path));
        // _exit ends the child without running exit handlers or flushing buffers copied from the
        // parent; status 3 marks a short write.
        const bool written =
            ::write(pipeEnds[1], message.data(), message.size()) == ssize_t(message.size());
        ::_exit(written ? 0 : 3);
    }
    ::close(pipeEnds[1]);
    // The parent has closed its own write end, so read returns 0 once the child exits, which ends
    // the loop below.
    std::string message;
    std::array<char, 512> buffer{};
    // Appends chunks of up to 512 bytes until end of file or an error.
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer.data(), buffer.size())) > 0;)
        message.append(buffer.data(), std::size_t(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // waitpid reaps the child. Only status 2 is told apart; any other failure shows up as a wrong
    // message.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
        return "(cannot drop the rights of root)";
    return message;
}

#endif

TEST_F(ReaderFolder, FileWithoutReadPermissionIsRefused) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no POSIX read permission to take away";
#elif defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "WebAssembly under node has no other user to be refused a read";
#else
    // Good's content, so the permission is the only reason left to refuse it.
    const fs::path path = writeFile(folder / "motor.travix", Good);
    // Another user must reach the file to be refused by its own permission.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::others_exec);
    // Mode none takes read permission from everyone, the owner included, so a user other than root
    // is refused even without the drop.
    fs::permissions(path, fs::perms::none);
    const std::string message = refusalReadAsNobody(path);
    // Root that cannot become another user can read every file, so the refusal cannot be shown and
    // the test skips.
    if (message == "(cannot drop the rights of root)")
        GTEST_SKIP() << "running as root without the right to become another user";
    // "Permission denied" is the system's text for the EACCES error.
    EXPECT_EQ(message, path.string() + ": cannot be read: Permission denied");
#endif
}

// ---- What reads ----------------------------------------------------------

TEST_F(ReaderFolder, ReadsAWrittenFileBack) {
    // Only CHOPCONF, DRVCONF and RSENSE are set; the other words stay absent and must read back
    // absent.
    RegisterFile file;
    file.word(RegisterId::ChopConf) = 0x94557;
    file.word(RegisterId::DrvConf) = 0xEF020;
    file.senseResistance = 0.15;
    // registerFileText must write a text that readRegisterFile reads back to an equal
    // RegisterFile.
    const fs::path path = writeFile(folder / "motor.travix", registerFileText(file));
    const RegisterFileRead read = readRegisterFile(path);
    ASSERT_TRUE(std::holds_alternative<RegisterFile>(read)) << refusalOf(read);
    EXPECT_EQ(std::get<RegisterFile>(read), file);
}

TEST_F(ReaderFolder, AFileAtTheLimitIsRead) {
    // Good plus the padding fills exactly the limit. The '#' characters form one long comment line
    // after Good, so only the size is under test.
    const std::string padding(RegisterFileSizeLimit - Good.size(), '#');
    const fs::path path = writeFile(folder / "motor.travix", Good + padding);
    // Asserted first, so a short write cannot pass the test as a file below the limit.
    ASSERT_EQ(fs::file_size(path), RegisterFileSizeLimit);
    const RegisterFileRead read = readRegisterFile(path);
    EXPECT_TRUE(std::holds_alternative<RegisterFile>(read)) << refusalOf(read);
}

// A text already read (a page's picked file) is refused as the file would be,
// under the name it was given.
TEST(RegisterFileText, RefusesAsTheReaderRefusesAFile) {
    // Good is 55 bytes, so Good followed by a full limit of '#' characters is 1048576 + 55 =
    // 1048631 bytes.
    const struct {
        const char* name;
        std::string text;
        std::string refusal;
    } cases[] = {
        {"a bad line", Good + "DRVCONF 080180\n",
         "motor.travix, line 4: \"080180\" selects CHOPCONF, not DRVCONF"},
        {"no word at all", "", "motor.travix: holds no register word and no RSENSE"},
        {"above the size limit", Good + std::string(RegisterFileSizeLimit, '#'),
         "motor.travix: is 1048631 bytes; a register file is at most 1048576 bytes (1 MiB)"},
    };
    // The given name is used in each message as it stands.
    for (const auto& c : cases)
        EXPECT_EQ(refusalOf(readRegisterFileText("motor.travix", c.text)), c.refusal) << c.name;
    const RegisterFileRead read = readRegisterFileText("motor.travix", Good);
    ASSERT_TRUE(std::holds_alternative<RegisterFile>(read)) << refusalOf(read);
    // A text that reads gives its words just as a file would.
    EXPECT_EQ(std::get<RegisterFile>(read).word(RegisterId::ChopConf), 0x80180u);
}

} // namespace
