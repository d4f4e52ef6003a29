#include "model/input_lines.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace travix {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

} // namespace

LineReader::LineReader(std::streambuf& source, std::function<void()> beforeWaiting,
                       std::size_t maxLength)
    : source_(source), maxLength_(maxLength), beforeWaiting_(std::move(beforeWaiting)),
      block_(maxLength) {}

bool LineReader::refill() {
    using Traits = std::streambuf::traits_type;
    if (source_.in_avail() <= 0 && beforeWaiting_)
        beforeWaiting_();
    if (Traits::eq_int_type(source_.sgetc(), Traits::eof()))
        return false;
    // Only what the source holds already, so that reading never waits for
    // more than one line of a terminal.
    const auto available =
        static_cast<std::size_t>(std::max<std::streamsize>(source_.in_avail(), 1));
    const auto count = source_.sgetn(
        block_.data(), static_cast<std::streamsize>(std::min(available, block_.size())));
    position_ = block_.data();
    end_ = block_.data() + count;
    nextLineFeed_ = nullptr;
    nextReturn_ = nullptr;
    if (!started_) {
        started_ = true;
        if (std::string_view(position_, static_cast<std::size_t>(count)).starts_with(ByteOrderMark))
            position_ += ByteOrderMark.size();
    }
    return true;
}

void LineReader::keep(const char* begin, const char* end) {
    const auto size = static_cast<std::size_t>(end - begin);
    const std::size_t room = maxLength_ - std::min(maxLength_, partial_.size());
    partial_.append(begin, std::min(size, room));
    partialLength_ += size;
}

// The next LF or CR from position_, end_ for none: each found with memchr
// and kept until passed, so a block is searched once for each whatever its
// line ends (a file of CR-only lines has no LF at all).
const char* LineReader::lineEnd() {
    const auto find = [this](const char*& cached, char c) {
        if (cached == nullptr || cached < position_) {
            const void* found =
                std::memchr(position_, c, static_cast<std::size_t>(end_ - position_));
            cached = found ? static_cast<const char*>(found) : end_;
        }
        return cached;
    };
    return std::min(find(nextLineFeed_, '\n'), find(nextReturn_, '\r'));
}

bool LineReader::next(InputLine& line) {
    if (partialLength_ == 0)
        partial_.clear();
    for (;;) {
        if (position_ == end_ && !refill()) {
            if (partialLength_ == 0)
                return false;
            line = {++number_, partial_, std::exchange(partialLength_, 0)};
            return true;
        }
        if (skipLineFeed_) {
            skipLineFeed_ = false;
            if (*position_ == '\n') {
                ++position_;
                continue;
            }
        }
        const char* stop = lineEnd();
        if (skippingCut_) {
            position_ = stop == end_ ? end_ : stop + 1;
            if (stop != end_) {
                skippingCut_ = false;
                skipLineFeed_ = *stop == '\r';
            }
            continue;
        }
        if (stop == end_) {
            keep(position_, end_);
            position_ = end_;
            // A line too long is handed out at once, so that its message
            // comes at its start even when it never ends; the rest is skipped.
            if (partialLength_ > maxLength_) [[unlikely]] {
                skippingCut_ = true;
                line = {++number_, partial_, std::exchange(partialLength_, 0)};
                return true;
            }
            continue;
        }
        skipLineFeed_ = *stop == '\r';
        if (partialLength_ == 0) {
            line = {++number_,
                    std::string_view(position_, static_cast<std::size_t>(stop - position_)),
                    static_cast<std::size_t>(stop - position_)};
        } else {
            keep(position_, stop);
            line = {++number_, partial_, std::exchange(partialLength_, 0)};
        }
        position_ = stop + 1;
        return true;
    }
}

} // namespace travix
