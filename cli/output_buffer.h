#pragma once

#include <cstring>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

// Collects a command's output and hands it to the stream in blocks, one
// write per block however many lines it holds, which is what lets a stream
// of a million datagrams go out at the speed of the pipe.
namespace travix::cli {

class OutputBuffer {
  public:
    static constexpr std::size_t BlockSize = 65536;

    explicit OutputBuffer(std::ostream& out) : out_(out), bytes_(2 * BlockSize) {}

    void append(std::string_view text) {
        if (text.size() > bytes_.size() - filled_) {
            writeBlock();
            if (text.size() >= bytes_.size()) {
                write(text);
                return;
            }
        }
        std::memcpy(bytes_.data() + filled_, text.data(), text.size());
        filled_ += text.size();
        if (filled_ >= BlockSize)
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
        // Emptied before the write: when it throws, the bytes are lost either
        // way, and a later flush must not try them again.
        const std::size_t filled = std::exchange(filled_, 0);
        if (filled > 0)
            write({bytes_.data(), filled});
    }

    void write(std::string_view bytes) {
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::ostream& out_;
    std::vector<char> bytes_;
    std::size_t filled_ = 0;
};

} // namespace travix::cli
