/*
 * Applies typing to the datagram field's UTF-8 text by splitting it into characters, so that
 * UTF-16 positions, as the text field counts them, map to character indexes. typeIntoHexField maps
 * both selection ends through characterAt, replays the typed digits and backspaces on the
 * character list, then joins the bytes again and counts the cursor back into UTF-16 units.
 * hexFieldTakesText is the filter that decides refusal, for keys and for whole typed texts.
 */
#include "model/hex_field.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace travix {
namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// One character of the field's UTF-8 text: its bytes and its UTF-16 length.
struct Character {
    std::string_view bytes;
    int units;
};

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Leads 0x80..0xC1 and 0xF5..0xFF start no valid sequence and give 1; for example, 0xE2 gives 3.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    return lead >= 0xC2 ? 2 : 1;
}

// A byte that starts no whole sequence counts as one character, as the
// replacement character a text field would show for it.
std::vector<Character> charactersOf(std::string_view text) {
    std::vector<Character> characters;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = sequenceLength(static_cast<unsigned char>(text[at]));
        // A sequence cut off by the end of the text, or with a byte that is no continuation, falls
        // back to its single lead byte.
        if (at + length > text.size() ||
            !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                         text.begin() + static_cast<std::ptrdiff_t>(at + length), isContinuation))
            length = 1;
        // A four-byte sequence lies outside the Basic Multilingual Plane, so UTF-16 holds it as a
        // surrogate pair of two units.
        characters.push_back({text.substr(at, length), length == 4 ? 2 : 1});
        at += length;
    }
    return characters;
}

// The index of the character that starts at a UTF-16 position.
std::size_t characterAt(const std::vector<Character>& characters, int position) {
    int units = 0;
    // The bound is inclusive, so the position just past the last character maps to
    // characters.size(). In "a" followed by a four-byte character, positions 0, 1 and 3 map to 0,
    // 1 and 2, while position 2 falls inside the pair and throws.
    for (std::size_t index = 0; index <= characters.size(); ++index) {
        if (units == position)
            return index;
        if (units > position || index == characters.size())
            break;
        units += characters[index].units;
    }
    throw std::invalid_argument("typeIntoHexField: position " + std::to_string(position) +
                                " is no character boundary of the text");
}

} // namespace

bool hexFieldTakesText(const std::string& typed) {
    return std::all_of(typed.begin(), typed.end(),
                       [](char c) { return c == '\b' || c == '\t' || c == '\r' || isHexDigit(c); });
}

bool hexFieldTakesKey(const std::string& text, bool characterKey, bool withControl,
                      bool deleteKey) {
    if (characterKey && withControl)
        return false;
    // Delete removes a character and inserts none, as the arrows, Home and
    // End move without inserting.
    return deleteKey || hexFieldTakesText(text);
}

HexFieldEdit typeIntoHexField(const std::string& text, int selectionStart, int selectionEnd,
                              const std::string& typed) {
    std::vector<Character> characters = charactersOf(text);
    // Both positions are checked before the typed text, so a position off a boundary throws even
    // when the text would be refused.
    const std::size_t start = characterAt(characters, selectionStart);
    const std::size_t end = characterAt(characters, selectionEnd);
    if (!hexFieldTakesText(typed))
        return {false, std::string(text), selectionEnd};

    std::size_t cursor = std::min(start, end);
    std::size_t selected = std::max(start, end) - cursor;
    const auto removeSelection = [&] {
        const auto from = characters.begin() + static_cast<std::ptrdiff_t>(cursor);
        characters.erase(from, from + static_cast<std::ptrdiff_t>(selected));
        selected = 0;
    };
    for (const char& c : typed) {
        if (isHexDigit(c)) {
            removeSelection();
            characters.insert(characters.begin() + static_cast<std::ptrdiff_t>(cursor),
                              {std::string_view(&c, 1), 1});
            ++cursor;
        } else if (c == '\b') {
            // With nothing selected, the character before the cursor is selected so that the same
            // removal deletes it. At the start of the text nothing is removed.
            if (selected == 0 && cursor > 0) {
                --cursor;
                selected = 1;
            }
            removeSelection();
        }
    }

    HexFieldEdit edit{true, {}, 0};
    for (std::size_t index = 0; index < characters.size(); ++index) {
        edit.text += characters[index].bytes;
        // Counted in UTF-16 units so that the cursor suits the field's positions.
        if (index < cursor)
            edit.cursor += characters[index].units;
    }
    return edit;
}

} // namespace travix
