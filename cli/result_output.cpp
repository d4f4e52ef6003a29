/*
 * Sends a command's result to standard output, or replaces the --output file whole. ResultOutput
 * checks the --output value when it is built, and write either copies the text to the stream or
 * calls writeWholeFile. writeWholeFile makes a ReplacementFile beside the target and writes every
 * byte; replace then syncs it, closes it and renames it over the target. If any step throws, the
 * destructor closes the descriptor and removes the temporary file. The macros give the POSIX and
 * Windows file calls one spelling.
 */
#include "cli/result_output.h"

#include "cli/input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <system_error>
#include <utility>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#define TRAVIX_OPEN _open
#define TRAVIX_WRITE _write
#define TRAVIX_CLOSE _close
#define TRAVIX_SYNC _commit
constexpr int CreateFlags = _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY;
constexpr int CreateMode = _S_IREAD | _S_IWRITE;
// Windows paths may split at '/', '\\' or a drive's ':', so "C:out.h" has the folder "C:".
constexpr const char* Separators = "/\\:";
#else
#include <unistd.h>
#define TRAVIX_OPEN ::open
#define TRAVIX_WRITE ::write
#define TRAVIX_CLOSE ::close
#define TRAVIX_SYNC ::fsync
// O_EXCL makes open fail with EEXIST instead of reusing a file that is already there, which the
// name loop relies on.
constexpr int CreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
// As a shell's "> FILE" makes it: the user's umask decides.
constexpr mode_t CreateMode = 0666;
constexpr const char* Separators = "/";
#endif

namespace travix::cli {
namespace {

std::string cannotWrite(const std::string& path, const std::string& reason) {
    return "cannot write " + fileSourceName(path) + ": " + reason;
}

// Renames `from` over `to`, replacing it; the reason when it cannot.
std::optional<std::string> renameOver(const std::string& from, const std::string& to) {
#ifdef _WIN32
    // The C library's rename refuses an existing target here.
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return std::nullopt;
    // Read before GetFileAttributesA, which may change the last error.
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesA(to.c_str());
    // The reasons in the same words as on other systems.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::strerror(EISDIR);
    if (error == ERROR_ACCESS_DENIED)
        return std::strerror(EACCES);
    return std::system_category().message(static_cast<int>(error));
#else
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return std::nullopt;
    return std::strerror(errno);
#endif
}

// A new file beside the one it is to replace, removed unless it replaced it.
class ReplacementFile {
  public:
    explicit ReplacementFile(const std::string& path) : path_(path) {
        // The temporary file goes in the target's folder so that the rename stays on one file
        // system. For "build/x.h" the folder is "build/"; for "x.h" it is empty, meaning the
        // current folder.
        const std::size_t separator = path.find_last_of(Separators);
        const std::string folder =
            separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
        std::random_device random;
        // Up to 100 random eight-hex-digit names are tried. Only EEXIST tries again; any other
        // error ends the loop with errno still set for the message.
        for (int attempt = 0; attempt < 100; ++attempt) {
            char suffix[9];
            std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
            name_ = folder + ".travix-datagram-" + suffix + ".tmp";
            fd_ = TRAVIX_OPEN(name_.c_str(), CreateFlags, CreateMode);
            if (fd_ >= 0 || errno != EEXIST)
                break;
        }
        if (fd_ < 0)
            fail(std::strerror(errno));
    }

    ~ReplacementFile() {
        if (fd_ >= 0)
            TRAVIX_CLOSE(fd_);
        if (!replaced_)
            std::remove(name_.c_str());
    }

    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    void write(std::string_view bytes) {
        while (!bytes.empty()) {
            const auto written =
                TRAVIX_WRITE(fd_, bytes.data(), static_cast<unsigned>(bytes.size()));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                fail(std::strerror(errno));
            }
            // A write may take fewer bytes than asked, and the rest goes in the next turn. EINTR
            // retries without dropping anything.
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    // On the disk before the rename: after a crash the file is the old one
    // or the whole new one, never an empty one under the old name.
    void replace() {
        if (TRAVIX_SYNC(fd_) != 0)
            fail(std::strerror(errno));
        // fd_ becomes -1 before the close, so the destructor never closes it a second time, even
        // when this close fails.
        const int fd = std::exchange(fd_, -1);
        if (TRAVIX_CLOSE(fd) != 0)
            fail(std::strerror(errno));
        if (const std::optional<std::string> reason = renameOver(name_, path_))
            fail(*reason);
        // Set only once the rename has succeeded. On any earlier throw the destructor removes the
        // temporary file, and the target keeps its old contents.
        replaced_ = true;
    }

  private:
    [[noreturn]] void fail(const std::string& reason) const {
        throw WriteError(cannotWrite(path_, reason));
    }

    const std::string& path_;
    std::string name_;
    int fd_ = -1;
    bool replaced_ = false;
};

} // namespace

void writeWholeFile(const std::string& path, std::string_view bytes) {
    ReplacementFile file(path);
    file.write(bytes);
    file.replace();
}

ResultOutput::ResultOutput(const CommandLine& commandLine) {
    const std::optional<std::string_view> given = commandLine.value("--output");
    if (!given || *given == "-")
        return;
    if (given->empty())
        throw UsageError("--output needs a file name, or - for standard output");
    // A name ending in a separator, such as "out/", is refused here, before any input is read.
    if (std::string_view(Separators).find(given->back()) != std::string_view::npos)
        throw UsageError("--output " + fileSourceName(*given) + " names a folder, not a file");
    path_ = std::string(*given);
}

void ResultOutput::write(std::ostream& out, std::string_view result) const {
    if (path_)
        writeWholeFile(*path_, result);
    else
        out.write(result.data(), static_cast<std::streamsize>(result.size()));
}

} // namespace travix::cli
