/*
 * Stream buffers over file descriptors, with the platform differences of the tool's input and
 * output. FdReadBuffer reads blocks of ReadBlockSize, allocated on the first underflow, retries
 * interrupted reads and throws ReadError carrying the quoted name. FdWriteBuffer gathers output in
 * a block starting at FirstOutputBlock and hands it to writeOut, which tells a reader that has
 * gone (OutputClosed) from any other failure (WriteError). On Windows the helpers in the anonymous
 * namespace translate C library errors so a folder reports EISDIR and a closed pipe is recognised;
 * elsewhere they pass errors through.
 */
#include "cli/streams.h"

#include "cli/tool.h"
#include "model/text_rules.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <utility>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>
#define TRAVIX_READ _read
#define TRAVIX_OPEN _open
#define TRAVIX_CLOSE _close
constexpr int ReadFlags = _O_RDONLY | _O_BINARY;
#else
#include <sys/stat.h>
#include <unistd.h>
#define TRAVIX_READ ::read
#define TRAVIX_OPEN ::open
#define TRAVIX_CLOSE ::close
// O_CLOEXEC keeps an opened input from being inherited across exec.
constexpr int ReadFlags = O_RDONLY | O_CLOEXEC;
#endif

namespace travix::cli {
namespace {

constexpr std::size_t ReadBlockSize = 65536;
// The size an output block starts at.
constexpr std::size_t FirstOutputBlock = 4096;

// Builds messages such as "cannot read NAME: " followed by strerror's text for error.
std::string failure(std::string_view action, std::string_view name, int error) {
    return std::string(action) + " " + std::string(name) + ": " + std::strerror(error);
}

#ifdef _WIN32
// Windows' C library refuses a folder as "Permission denied" or "Invalid
// argument"; other systems say "Is a directory", and so does the tool.
bool isFolder(DWORD attributes) {
    // The INVALID_FILE_ATTRIBUTES test comes first because that value has every bit set, the
    // directory bit included.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The path is looked up again after the open fails; only when it names a folder is the error
// replaced.
int openFailure(const std::string& path, int error) {
    return isFolder(GetFileAttributesA(path.c_str())) ? EISDIR : error;
}

int readFailure(int fd, int error) {
    FILE_BASIC_INFO file;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    // Any failure to get the handle or its attributes keeps the C library's error.
    return handle != INVALID_HANDLE_VALUE &&
                   GetFileInformationByHandleEx(handle, FileBasicInfo, &file, sizeof file) &&
                   isFolder(file.FileAttributes)
               ? EISDIR
               : error;
}

long writeSome(int fd, const char* bytes, std::size_t count) {
    // The failure's own system error, not an earlier one's, tells a closed pipe.
    SetLastError(ERROR_SUCCESS);
    return _write(fd, bytes, static_cast<unsigned>(count));
}

// The C library says EINVAL for a pipe whose reader has gone; the system
// error says which of the pipe's ends went.
bool readerHasGone(int error) {
    switch (GetLastError()) {
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
    case ERROR_PIPE_NOT_CONNECTED:
        return true;
    default:
        return error == EPIPE;
    }
}
#else
int openFailure(const std::string&, int error) {
    return error;
}

int readFailure(int, int error) {
    return error;
}

long writeSome(int fd, const char* bytes, std::size_t count) {
    return ::write(fd, bytes, count);
}

bool readerHasGone(int error) {
    return error == EPIPE;
}
#endif

} // namespace

// Binary mode on standard input, output and error stops newline translation; elsewhere nothing
// needs doing.
void passStandardStreamsAsBytes() {
#ifdef _WIN32
    for (const int fd : {0, 1, 2})
        _setmode(fd, _O_BINARY);
#endif
}

// True when fstat fails on either descriptor, when both are the same file (same device and inode,
// as when error output is sent to the output's file), or when messages go to a terminal.
bool messagesKeepOrder(int outputFd, int messagesFd) {
#ifdef _WIN32
    (void)outputFd;
    (void)messagesFd;
    return true;
#else
    struct stat output {};
    struct stat messages {};
    if (::fstat(outputFd, &output) != 0 || ::fstat(messagesFd, &messages) != 0)
        return true;
    return (output.st_dev == messages.st_dev && output.st_ino == messages.st_ino) ||
           ::isatty(messagesFd) == 1;
#endif
}

// A borrowed descriptor is never closed by the destructor.
FdReadBuffer::FdReadBuffer(int fd, std::string name)
    : fd_(fd), owned_(false), name_(std::move(name)) {}

FdReadBuffer::FdReadBuffer(const std::string& path)
    : fd_(TRAVIX_OPEN(path.c_str(), ReadFlags)), owned_(true), name_(quotedPath(path)) {
    if (fd_ < 0)
        throw ReadError(failure("cannot read", name_, openFailure(path, errno)));
}

FdReadBuffer::~FdReadBuffer() {
    if (owned_)
        TRAVIX_CLOSE(fd_);
}

FdReadBuffer::int_type FdReadBuffer::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    // Readers that are never read from never allocate their block.
    if (!block_)
        block_.emplace(ReadBlockSize);
    for (;;) {
        // The cast suits Windows' _read, whose count is unsigned; 65536 fits.
        const auto count = TRAVIX_READ(fd_, block_->data(), static_cast<unsigned>(block_->size()));
        if (count > 0) {
            setg(block_->data(), block_->data(), block_->data() + count);
            return traits_type::to_int_type(*block_->data());
        }
        // A read of zero bytes is end of input; a negative count retries only on EINTR.
        if (count == 0)
            return traits_type::eof();
        if (errno != EINTR)
            throw ReadError(failure("cannot read", name_, readFailure(fd_, errno)));
    }
}

FdWriteBuffer::FdWriteBuffer(int fd, std::string name, std::size_t blockSize)
    : fd_(fd), name_(std::move(name)), block_(std::min(FirstOutputBlock, blockSize), blockSize) {}

// Loops because a write may take only part of the bytes; EINTR retries the same bytes.
void FdWriteBuffer::writeOut(const char* bytes, std::size_t count) {
    while (count > 0) {
        const long written = writeSome(fd_, bytes, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (readerHasGone(errno))
                throw OutputClosed(failure("cannot write to", name_, errno));
            throw WriteError(failure("cannot write to", name_, errno));
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

void FdWriteBuffer::writePending() {
    // Emptied first: after a failure the bytes are lost either way, and a
    // later flush must not try them again.
    writeOut(block_.data(), std::exchange(filled_, 0));
}

FdWriteBuffer::int_type FdWriteBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    // A single byte takes the same path as longer text.
    const char byte = traits_type::to_char_type(c);
    xsputn(&byte, 1);
    return c;
}

std::streamsize FdWriteBuffer::xsputn(const char* text, std::streamsize count) {
    const auto size = static_cast<std::size_t>(count);
    // Example: a 4096-byte block with 4000 filled and 200 arriving asks growFor for 4200 while
    // keeping the 4000; if the block still cannot hold them, the 4000 go out and filled_ is 0.
    if (filled_ + size > block_.size()) {
        block_.growFor(filled_ + size, filled_);
        if (filled_ + size > block_.size())
            writePending();
    }
    // Text at least a block long goes straight to the descriptor; any pending bytes were written
    // before it, since such text cannot fit after them, so order is kept.
    if (size < block_.size()) {
        std::memcpy(block_.data() + filled_, text, size);
        filled_ += size;
    } else {
        writeOut(text, size);
    }
    return count;
}

// Always 0; a failed write shows as writeOut's exception, not as -1.
int FdWriteBuffer::sync() {
    writePending();
    return 0;
}

bool keepsOrderWithMessages(const std::ostream& out) {
    // A stream with another kind of buffer counts as keeping order.
    const auto* file = dynamic_cast<const FdWriteBuffer*>(out.rdbuf());
    return !file || file->orderedWithMessages();
}

} // namespace travix::cli
