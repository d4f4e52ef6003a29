#pragma once

#include <cstddef>
#include <functional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

// The lines of an input, as capture exports and hand-written files give them:
// ended by LF, CR LF or a lone CR (old exports), a UTF-8 byte-order mark at
// the start dropped, and the last line read whether or not it is ended.
// Memory stays the same whatever the input's size: the input is read in
// blocks, and a line is kept whole only up to MaxLineLength bytes.
namespace travix {

// Whether `c` ends a line as LineReader reads it (a CR LF pair ends one).
constexpr bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

struct InputLine {
    std::size_t number = 0; // 1 for the first line
    std::string_view text;  // valid until the next call of next()
    // Above text.size() when the line was cut: it is handed out as soon as
    // it runs past the limit, and the rest of it is skipped unread.
    std::size_t length = 0;
    bool cut() const { return length > text.size(); }
};

class LineReader {
  public:
    static constexpr std::size_t MaxLineLength = 65536;

    // `beforeWaiting` runs whenever the reader has used up what the source
    // has at hand and may have to wait for more: the moment to hand out
    // what has been worked out so far, so that lines typed by hand or fed by
    // a slow capture are answered as they come.
    // A line is kept whole up to `maxLength` bytes.
    explicit LineReader(std::streambuf& source, std::function<void()> beforeWaiting = {},
                        std::size_t maxLength = MaxLineLength);

    // The next line; false at the end of the input. A source that cannot be
    // read throws (ReadError from the tool's own stream buffers).
    bool next(InputLine& line);

  private:
    bool refill();
    void keep(const char* begin, const char* end);
    const char* lineEnd();

    std::streambuf& source_;
    std::size_t maxLength_;
    std::function<void()> beforeWaiting_;
    std::vector<char> block_;
    const char* position_ = nullptr;
    const char* end_ = nullptr;
    const char* nextLineFeed_ = nullptr; // the next LF at or after position_, or end_
    const char* nextReturn_ = nullptr;   // likewise the next CR
    std::string partial_;                // the start of a line that runs past the block
    std::size_t partialLength_ = 0;
    std::size_t number_ = 0;
    bool started_ = false;
    bool skipLineFeed_ = false; // the last line ended with CR: an LF next belongs to it
    bool skippingCut_ = false;  // the rest of a line handed out cut
};

} // namespace travix
