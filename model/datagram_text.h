#pragma once

#include "model/field_layout.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// One datagram written as text, as every client reads it from a line or a
// field of an input or from an argument: hexadecimal digits, optionally after
// "0x" or "0X", or binary digits after "0b" or "0B"; the register display's
// binary text, its twenty binary digits; and the register display's line, the
// hexadecimal and the binary text of one word. Whatever the display shows or
// the window copies reads back as the same word. The window's decoder field
// does not read through here: it takes hexadecimal digits alone
// (decodeDatagram).
namespace travix {

// Binary text has at least this many digits after "0b": as hexadecimal such
// a text would not fit 32 bits, so no hexadecimal reading is taken away.
// Shorter ones ("0B1101", a SMARTEN word in six digits) stay the hexadecimal
// numbers they always were, with a note.
inline constexpr std::size_t LeastBinaryDigits = 8;
inline constexpr std::size_t MostBinaryDigits = 32;

// How a text that could be meant otherwise was read.
enum class ReadingNote {
    None,
    DisplayBinary,        // DatagramBits binary digits without "0b": the display's binary text
    ShortBinaryReadAsHex, // "0b" and fewer binary digits than binary text has
};

struct DatagramText {
    RegisterWord word;
    ReadingNote note;
};

// nullopt for a text that is no datagram (white space around it included).
std::optional<DatagramText> readDatagramText(std::string_view text);

// The digits after the prefix "0x" or "0X" of hexadecimal text, "1F" of
// "0x1F"; nullopt for a text without the prefix. Every number the tool reads
// in hexadecimal takes the prefix alike.
std::optional<std::string_view> afterHexPrefix(std::string_view text);

// Why the text is no datagram, starting with the text quoted.
std::string notADatagramMessage(std::string_view text);

// The note for a text that has another reading, starting with the text
// quoted; empty for ReadingNote::None.
std::string readingNoteMessage(std::string_view text, const DatagramText& datagram);

// A word as the register display shows it: six hexadecimal and twenty binary
// digits, "080180 10000000000110000000".
std::string displayLine(RegisterWord word);

// Whether `binary` is the display's binary text of the word (its low
// DatagramBits bits).
bool isDisplayBinaryOf(std::string_view binary, RegisterWord word);

} // namespace travix
