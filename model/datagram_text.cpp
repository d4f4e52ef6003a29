/*
 * Reads one datagram text into a register word, trying the readings in a fixed order: "0x"
 * hexadecimal, "0b" binary of 8 to 32 digits, the display's bare 20-digit binary, then plain
 * hexadecimal. A text that fits more than one reading gets a ReadingNote, which readingNoteMessage
 * turns into the user's note. notADatagramMessage explains a refusal, and displayLine and
 * isDisplayBinaryOf produce and check the display's own line, so that a copied line reads back as
 * the same word.
 */
#include "model/datagram_text.h"

#include "model/datagram_decoding.h"
#include "model/register_words.h"
#include "model/text_rules.h"

#include <algorithm>

namespace travix {
namespace {

// `letter` must be lowercase: 'x' - 'a' + 'A' gives 'X', so both cases of the prefix match.
bool hasPrefix(std::string_view text, char letter) {
    return text.size() >= 2 && text[0] == '0' &&
           (text[1] == letter || text[1] == static_cast<char>(letter - 'a' + 'A'));
}

bool onlyBinaryDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c == '0' || c == '1'; });
}

// The binary text that the register display shows: DatagramBits digits.
bool looksLikeDatagramBinary(std::string_view text) {
    return text.size() == static_cast<std::size_t>(DatagramBits) && onlyBinaryDigits(text);
}

// Callers pass at most 32 digits, so no bit is shifted out of the 32-bit value.
std::uint32_t parseBinary(std::string_view digits) {
    std::uint32_t value = 0;
    for (char c : digits)
        value = value << 1 | static_cast<std::uint32_t>(c - '0');
    return value;
}

} // namespace

std::optional<std::string_view> afterHexPrefix(std::string_view text) {
    if (!hasPrefix(text, 'x'))
        return std::nullopt;
    return text.substr(2);
}

std::optional<DatagramText> readDatagramText(std::string_view text) {
    if (const std::optional<std::string_view> digits = afterHexPrefix(text)) {
        const std::optional<std::uint32_t> word = parseHexDatagram(*digits);
        if (!word)
            return std::nullopt;
        return DatagramText{*word, ReadingNote::None};
    }
    const bool binaryDigits = hasPrefix(text, 'b') && onlyBinaryDigits(text.substr(2));
    // A shorter "0b" text falls through to the hexadecimal reading at the end: "0b1000" has 4
    // digits, fewer than 8, so it reads as hexadecimal 0B1000 with ShortBinaryReadAsHex.
    if (binaryDigits && text.size() - 2 >= LeastBinaryDigits) {
        // More than 32 digits would overflow parseBinary, so the text is refused rather than
        // truncated.
        if (text.size() - 2 > MostBinaryDigits)
            return std::nullopt;
        return DatagramText{parseBinary(text.substr(2)), ReadingNote::None};
    }
    // The register display's binary text, as its Copy gives it; noted when
    // it would be a hexadecimal number too, of twenty digits.
    if (looksLikeDatagramBinary(text))
        return DatagramText{parseBinary(text), parseHexDatagram(text) ? ReadingNote::DisplayBinary
                                                                      : ReadingNote::None};
    const std::optional<std::uint32_t> word = parseHexDatagram(text);
    if (!word)
        return std::nullopt;
    return DatagramText{*word,
                        binaryDigits ? ReadingNote::ShortBinaryReadAsHex : ReadingNote::None};
}

std::string notADatagramMessage(std::string_view text) {
    std::string message =
        quoted(text) + " is not a datagram: expected hexadecimal digits, at most FFFFFFFF";
    // For a "0b" text of binary digits, the binary limit is named as well, since the hexadecimal
    // limit alone would not explain the refusal.
    if (hasPrefix(text, 'b') && onlyBinaryDigits(text.substr(2)))
        message += " (binary text has at most " + std::to_string(MostBinaryDigits) + " digits)";
    return message;
}

std::string readingNoteMessage(std::string_view text, const DatagramText& datagram) {
    switch (datagram.note) {
    case ReadingNote::None:
        return {};
    case ReadingNote::DisplayBinary:
        return quoted(text) + " is read as the register display's binary text, " +
               hexText(datagram.word) + "; hexadecimal digits that many need the prefix 0x";
    case ReadingNote::ShortBinaryReadAsHex:
        return quoted(text) + " is read as hexadecimal " + hexText(datagram.word) +
               "; binary text has at least " + std::to_string(LeastBinaryDigits) +
               " digits after 0b";
    }
    // Reached only for a note value outside the enumerators.
    return {};
}

std::string displayLine(RegisterWord word) {
    return hexText(word) + ' ' + IntToBinStr(word, DatagramBits);
}

bool isDisplayBinaryOf(std::string_view binary, RegisterWord word) {
    // Only the word's low 20 bits are compared, the ones the display's binary text shows.
    return looksLikeDatagramBinary(binary) && parseBinary(binary) == (word & 0xFFFFF);
}

} // namespace travix
