#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <utility>

// Stream buffers straight on file descriptors, for the tool's standard
// streams and the files it reads: large blocks, one system call per block,
// and a failure thrown with its reason (ReadError, WriteError) instead of a
// bare bad bit, so that the tool can say what went wrong and stop. Standard
// output has one block, its buffer's: whatever a command writes, in pieces
// or whole records, goes out a block at a time.
namespace travix::cli {

// A block of bytes left unwritten until used: a one-shot run writes one line
// into its output block, and zeroing the rest would cost it more than all
// its own work. An output block starts at a page and takes its largest size
// only when more is written: a block of 64 KiB or more costs that one line a
// system call of its own, to map it or to grow the heap.
class ByteBlock {
  public:
    explicit ByteBlock(std::size_t size) : ByteBlock(size, size) {}
    ByteBlock(std::size_t size, std::size_t largest)
        : bytes_(std::make_unique_for_overwrite<char[]>(size)), size_(size), largest_(largest) {}
    char* data() { return bytes_.get(); }
    std::size_t size() const { return size_; }

    // Grows towards `needed` bytes, up to the largest size, keeping the
    // first `kept`; a block at its largest stays as it is.
    void growFor(std::size_t needed, std::size_t kept) {
        if (needed <= size_ || size_ == largest_)
            return;
        const std::size_t size = std::min(largest_, std::max(needed, 2 * size_));
        auto bytes = std::make_unique_for_overwrite<char[]>(size);
        std::memcpy(bytes.get(), bytes_.get(), kept);
        bytes_ = std::move(bytes);
        size_ = size;
    }

  private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_;
    std::size_t largest_;
};

// Sets the standard streams to pass their bytes as they are, before the
// first is used: Windows starts them in text mode, where a byte 0x1A ends
// the input and every LF goes out as CR LF. Elsewhere they already do.
void passStandardStreamsAsBytes();

class FdReadBuffer : public std::streambuf {
  public:
    // Reads the descriptor, which stays open; `name` says what it is in
    // messages ("standard input").
    FdReadBuffer(int fd, std::string name);
    // Opens the file for reading; a ReadError when it cannot be opened.
    explicit FdReadBuffer(const std::string& path);
    ~FdReadBuffer() override;
    FdReadBuffer(const FdReadBuffer&) = delete;
    FdReadBuffer& operator=(const FdReadBuffer&) = delete;

  protected:
    // One read of at most a block: a terminal or a pipe hands over what it
    // has, so lines typed by hand are worked on as they come.
    int_type underflow() override;

  private:
    int fd_;
    bool owned_;
    std::string name_;
    // Made at the first read: a run on operands alone never reads its input,
    // and a block on the stack would push every call below it onto pages not
    // yet touched.
    std::optional<ByteBlock> block_;
};

// Whether messages written to `messagesFd` must wait for what is written to
// `outputFd`, so that both keep their order: when the two end up in one file
// (a terminal, "2>&1", a file named twice) or the messages go to a terminal,
// where a reader may see both. What fstat cannot tell is taken as one file.
bool messagesKeepOrder(int outputFd, int messagesFd);

// The one buffer between a command's output and its descriptor: small
// writes fill its block, which goes out in one system call when full, on a
// flush, or when the input is about to keep the tool waiting.
class FdWriteBuffer : public std::streambuf {
  public:
    // Writes to the descriptor, which stays open; `name` says what it is in
    // messages ("standard output"). With `blockSize` 0 every write goes out
    // at once (standard error).
    FdWriteBuffer(int fd, std::string name, std::size_t blockSize);

    // Set once by the program for standard output (messagesKeepOrder); true
    // until then.
    void setOrderedWithMessages(bool ordered) { orderedWithMessages_ = ordered; }
    bool orderedWithMessages() const { return orderedWithMessages_; }

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

  private:
    void writeOut(const char* bytes, std::size_t count);
    void writePending();

    int fd_;
    std::string name_;
    ByteBlock block_;
    std::size_t filled_ = 0;
    bool orderedWithMessages_ = true;
};

// Whether what is written to `out` must be flushed before each message on
// standard error, so that the two keep their order: for the program's
// standard output as messagesKeepOrder found it, and for any other stream (a
// test's string stream, which a test reads beside its messages) always.
// Apart, the output keeps filling its block, so that a stream with a note on
// every other datagram still goes out in blocks.
bool keepsOrderWithMessages(const std::ostream& out);

} // namespace travix::cli
