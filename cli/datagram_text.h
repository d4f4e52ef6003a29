#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One datagram written as text, as the tool reads it wherever it takes one
// (a line or field of decode's input, an operand, encode's --from): the
// hexadecimal that the window's decoder reads, optionally after "0x" or "0X",
// or the binary text that encode prints, after "0b" or "0B".
namespace travix::cli {

// Binary text has at least this many digits after "0b": as hexadecimal such
// a text would not fit 32 bits, so no hexadecimal reading is taken away.
// Shorter ones ("0B1101", a SMARTEN word in six digits) stay the hexadecimal
// numbers they always were.
inline constexpr std::size_t LeastBinaryDigits = 8;

// How a text that could be meant otherwise was read.
enum class ReadingNote {
    None,
    BinaryDigitsReadAsHex, // only 0 and 1, as many as the binary text has, without "0b"
};

struct DatagramText {
    std::uint32_t word;
    ReadingNote note;
};

// nullopt for a text that is no datagram (white space around it included).
std::optional<DatagramText> readDatagramText(std::string_view text);

// Why the text is no datagram, starting with the text quoted.
std::string notADatagramMessage(std::string_view text);

// The note for a text read as hexadecimal that looks binary; empty for
// ReadingNote::None.
std::string readingNoteMessage(std::string_view text, const DatagramText& datagram);

} // namespace travix::cli
