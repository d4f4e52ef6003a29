/*
 * Reads a 20-bit reply out of a word. DecodedReply keeps the low 20 bits and, only when RDSEL is
 * known, stores one value per readout field. replyOfWord takes the reply from the top 20 bits of a
 * frame's word.
 */
#include "model/reply_decoding.h"

#include "model/capture_line.h"
#include "model/field_codes.h"

#include <bit>

namespace travix {

DecodedReply::DecodedReply(ReplyWord word, std::optional<int> rdsel)
    : word(word & detail::lowBits(DatagramBits)), rdsel(rdsel) {
    if (!rdsel)
        return;
    // readoutOf throws for an RDSEL outside 0..3 before anything is stored; the readout table's
    // compile-time check keeps count_ within values_.
    for (const ReadoutField& field : readoutOf(*rdsel).fields)
        values_[count_++] = {&field, readoutValue(field, this->word)};
}

std::variant<ReplyWord, std::string> replyOfWord(std::uint32_t word, std::optional<int> frameBits) {
    const int frame = frameBits.value_or(DatagramBits);
    const int width = std::bit_width(word);
    // With a 24-bit frame, the word ABCDE5 is 24 bits wide and shifting by 4 leaves the reply
    // ABCDE; a narrower word is read as if its missing top bits were zero.
    if (width <= frame)
        return (word >> (frame - DatagramBits)) & detail::lowBits(DatagramBits);
    std::string message = hexText(word) + " holds " + std::to_string(width) + " bits, more than ";
    if (frameBits)
        return message + "the word size given, " + std::to_string(frame);
    return message + "a reply's " + std::to_string(DatagramBits) + "; for the word of a " +
           std::to_string(FrameBits.back()) + "-bit frame, whose first " +
           std::to_string(DatagramBits) + " bits are the reply, give --wordsize " +
           std::to_string(FrameBits.back());
}

} // namespace travix
