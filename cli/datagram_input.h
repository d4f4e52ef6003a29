#pragma once

#include <optional>
#include <string_view>

// One line of decoder input, as logic analysers and hand-written files give
// it: white space around the datagram, an optional "0x" or "0X" before its
// digits, and "#" starting a comment that runs to the end of the line.
namespace travix::cli {

struct DatagramInput {
    std::string_view text;   // the datagram as written, for messages
    std::string_view digits; // what the decoder reads
};

// nullopt for a line with nothing but white space or a comment.
std::optional<DatagramInput> datagramInput(std::string_view line);

} // namespace travix::cli
