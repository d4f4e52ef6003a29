#pragma once

#include "model/reply_layout.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <variant>

// Reads a reply of the chip: its status flags, and the readout that the RDSEL
// in effect selects.
namespace travix {

struct ReadoutAssignment {
    const ReadoutField* field;
    int value;
};

// One reply read with a known RDSEL, or with none: the flags are always known,
// the readout only with the RDSEL.
struct DecodedReply {
    // rdsel 0..3 or nullopt; throws std::out_of_range otherwise. Bits 31..20
    // of the word are dropped.
    DecodedReply(ReplyWord word, std::optional<int> rdsel);

    ReplyWord word;           // bits 19..0
    std::optional<int> rdsel; // nullopt: not known, so no readout is read

    bool raised(const ReplyFlag& flag) const { return (word >> flag.bit) & 1; }

    // Empty while RDSEL is not known and at RDSEL 3; otherwise one value per
    // field of readoutOf(*rdsel), in its order.
    std::span<const ReadoutAssignment> readout() const { return {values_.data(), count_}; }

  private:
    std::array<ReadoutAssignment, MaxReadoutFields> values_{};
    std::size_t count_ = 0;
};

// A reply given as one word, typed in or logged by a firmware: the first 20
// bits the chip shifted out of its frame, of `frameBits` (20 or 24; nullopt
// for 20). A word of more bits than the frame is refused with why, since
// which of its bits are the reply cannot be told.
std::variant<ReplyWord, std::string> replyOfWord(std::uint32_t word, std::optional<int> frameBits);

} // namespace travix
