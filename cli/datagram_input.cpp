/*
 * Turns one input line into the datagram as written, plus its digits without any leading "0x" or
 * "0X", or nullopt when only white space or a comment remains.
 */
#include "cli/datagram_input.h"

#include "cli/text_matching.h"

namespace travix::cli {

std::optional<DatagramInput> datagramInput(std::string_view line) {
    // Everything from the first "#" onward is dropped before trimming, so "0x08 # step" leaves the
    // text "0x08".
    const std::string_view text = trimmed(line.substr(0, line.find('#')));
    if (text.empty())
        return std::nullopt;
    std::string_view digits = text;
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.remove_prefix(2);
    return DatagramInput{text, digits};
}

} // namespace travix::cli
