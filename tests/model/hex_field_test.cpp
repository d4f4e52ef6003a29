// The decoder field's typing rule, as the window's filter and the page apply it.
#include "model/hex_field.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace travix;

namespace {

// typed is a std::string so that a row can hold a NUL byte. taken tells whether the whole text is
// accepted.
struct TextCase {
    const char* name;
    std::string typed;
    bool taken;
};

// As the rows show, a text is taken only if every character in it is a hex digit of either case, a
// backspace, a tab or a carriage return. One refused character, as in "1g", refuses the whole
// text. Empty text is taken, while multibyte UTF-8 and other control characters are refused.
TEST(HexFieldText, TakesHexDigitsAndTheKeysThatTypeNoCharacter) {
    const TextCase cases[] = {
        {"every digit of either case", "0123456789abcdefABCDEF", true},
        {"nothing typed", "", true},
        {"backspace, tab and enter", "\b\t\r", true},
        {"the letter g", "g", false},
        {"a space", " ", false},
        {"a minus sign", "-", false},
        {"a digit with a letter after it", "1g", false},
        {"line feed", "\n", false},
        {"escape", "\x1b", false},
        {"DEL typed", "\x7f", false},
        {"Ctrl+V as its control character", "\x16", false},
        {"a letter beyond ASCII", "\xc3\xa9", false},
        {"a fullwidth digit", "\xef\xbc\x91", false},
        {"a NUL byte", std::string(1, '\0'), false},
    };
    for (const TextCase& row : cases)
        EXPECT_EQ(hexFieldTakesText(row.typed), row.taken) << row.name;
}

// The flags mirror a key event: whether it is a character key, whether Control is held, and
// whether it is the Delete key.
struct KeyCase {
    const char* name;
    const char* text;
    bool characterKey;
    bool withControl;
    bool deleteKey;
    bool taken;
};

// With Control held, a character key is refused even when it is a digit, as in the Ctrl+V rows.
// Keys that are not character keys, such as arrows, Delete and the Insert combinations, are taken
// whatever their text, except escape. Backspace and enter are taken too.
TEST(HexFieldKey, RefusesCommandsAndCharactersThatAreNoDigit) {
    const KeyCase cases[] = {
        {"a digit", "7", true, false, false, true},
        {"a letter that is a digit", "F", true, false, false, true},
        {"a letter that is none", "g", true, false, false, false},
        {"Ctrl+V", "\x16", true, true, false, false},
        {"Ctrl+V without text", "", true, true, false, false},
        {"Ctrl with a digit", "1", true, true, false, false},
        {"an arrow", "", false, false, false, true},
        {"Ctrl and an arrow", "", false, true, false, true},
        {"Delete with the text DEL", "\x7f", false, false, true, true},
        {"Shift+Delete", "", false, false, true, true},
        {"Ctrl+Insert", "", false, true, false, true},
        {"Shift+Insert", "", false, false, false, true},
        {"escape", "\x1b", false, false, false, false},
        {"backspace", "\b", false, false, false, true},
        {"enter", "\r", false, false, false, true},
    };
    for (const KeyCase& row : cases)
        EXPECT_EQ(hexFieldTakesKey(row.text, row.characterKey, row.withControl, row.deleteKey),
                  row.taken)
            << row.name;
}

// The selection ends count UTF-16 units and may come in either order. cursor is where the cursor
// ends up after the edit.
struct EditCase {
    const char* name;
    std::string text;
    int selectionStart;
    int selectionEnd;
    std::string typed;
    bool taken;
    std::string after;
    int cursor;
};

// Typing replaces the selection and moves the cursor past it: A typed at 2 in "0818" gives "08A18"
// with the cursor at 3, and F over 1..4 of "080180" gives "0F80" at 2. A refused text changes
// nothing, and the cursor stays at the selection end, 4. Backspace at the start is still taken but
// removes nothing.
TEST(HexFieldEdit, TypesCharacterByCharacterAtTheCursor) {
    const EditCase cases[] = {
        {"a digit into the empty field", "", 0, 0, "8", true, "8", 1},
        {"a digit at the cursor", "0818", 2, 2, "A", true, "08A18", 3},
        {"a digit over the selection", "080180", 1, 4, "F", true, "0F80", 2},
        {"a selection made backwards", "080180", 4, 1, "F", true, "0F80", 2},
        {"several digits", "80", 0, 0, "0A", true, "0A80", 2},
        {"backspace before the cursor", "080180", 3, 3, "\b", true, "08180", 2},
        {"backspace removes the selection only", "080180", 1, 4, "\b", true, "080", 1},
        {"backspace at the start", "08", 0, 0, "\b", true, "08", 0},
        {"a digit, then backspace", "08", 2, 2, "1\b", true, "08", 2},
        {"tab and enter type nothing", "08", 1, 1, "\t\r", true, "08", 1},
        {"a refused letter keeps everything", "080180", 1, 4, "g", false, "080180", 4},
        {"one refused character refuses all", "08", 2, 2, "1g", false, "08", 2},
        // A paste may have put anything in; positions count UTF-16 units.
        {"after a character beyond the BMP",
         "\xf0\x9f\x98\x80"
         "1",
         2, 2, "A", true,
         "\xf0\x9f\x98\x80"
         "A1",
         3},
        {"backspace removes a whole character", "1\xc3\xa9", 2, 2, "\b", true, "1", 1},
        {"backspace removes a whole pair", "1\xf0\x9f\x98\x80", 3, 3, "\b", true, "1", 1},
        {"a stray byte counts as one",
         "\xff"
         "1",
         1, 1, "\b", true, "1", 0},
    };
    for (const EditCase& row : cases) {
        const HexFieldEdit edit =
            typeIntoHexField(row.text, row.selectionStart, row.selectionEnd, row.typed);
        EXPECT_EQ(edit.taken, row.taken) << row.name;
        EXPECT_EQ(edit.text, row.after) << row.name;
        EXPECT_EQ(edit.cursor, row.cursor) << row.name;
    }
}

struct PositionCase {
    const char* name;
    std::string text;
    int selectionStart;
    int selectionEnd;
};

// A position past the text's length, a negative one, or one that splits a surrogate pair throws
// std::invalid_argument. The emoji counts two UTF-16 units, so 1 falls inside it.
TEST(HexFieldEdit, RefusesPositionsOffTheTextsCharacters) {
    const PositionCase cases[] = {
        {"beyond the end", "08", 0, 3},
        {"negative", "08", -1, 0},
        {"inside a pair", "\xf0\x9f\x98\x80", 1, 1},
    };
    for (const PositionCase& row : cases)
        EXPECT_THROW(typeIntoHexField(row.text, row.selectionStart, row.selectionEnd, "1"),
                     std::invalid_argument)
            << row.name;
}

} // namespace
