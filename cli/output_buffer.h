#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <utility>

// Collects a command's output and hands it to the stream in blocks, one
// write per block however many lines it holds, which is what lets a stream
// of a million datagrams go out at the speed of the pipe.
namespace travix::cli {

class OutputBuffer {
  public:
    static constexpr std::size_t BlockSize = 65536;

    explicit OutputBuffer(std::ostream& out) : out_(out) { bytes_.reserve(2 * BlockSize); }

    void append(std::string_view text) {
        bytes_ += text;
        if (bytes_.size() >= BlockSize)
            writeBlock();
    }

    // Everything so far onto the stream and the stream flushed: before a
    // message on standard error, so that the two keep their order, and
    // before the input may keep us waiting.
    void flush() {
        writeBlock();
        out_.flush();
    }

  private:
    void writeBlock() {
        if (bytes_.empty())
            return;
        // Emptied even when the write throws: the bytes are lost either way,
        // and a later flush must not try them again.
        struct Emptied {
            std::string& bytes;
            ~Emptied() { bytes.clear(); }
        } emptied{bytes_};
        out_.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    }

    std::ostream& out_;
    std::string bytes_;
};

} // namespace travix::cli
