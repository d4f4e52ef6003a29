#pragma once

#include <string>

// The typing rule of the decoder panel's datagram field: it takes hexadecimal
// digits and refuses, with a beep, anything else typed. Text that reaches the
// field otherwise (a paste) is not filtered, so whoever reads the field checks
// it (parseHexDatagram).
namespace travix {

// Whether typed text goes into the field: every character a hexadecimal digit
// of either case, or backspace, tab or enter, which edit or leave the field
// and put no character into it. Text that types nothing passes.
bool hexFieldTakesText(const std::string& typed);

// Whether a key press reaches the field. `text` is what the key types as the
// platform gives it ("" for the arrows, Home and End); `characterKey` tells a
// key that stands for a character (a letter, a digit, a sign, the space bar)
// from Delete, Insert, the arrows and the other keys that stand for none. A
// character key held with Ctrl is a command (Ctrl+V, Ctrl+C, Ctrl+X) and is
// refused; Delete passes whatever text a platform gives it (some give DEL);
// every other key passes when its text does. So the clipboard's keys that
// stand for no character (Shift+Insert, Ctrl+Insert, Shift+Delete) pass.
bool hexFieldTakesKey(const std::string& text, bool characterKey, bool withControl, bool deleteKey);

// The field after typing into it.
struct HexFieldEdit {
    // False when the typed text is refused: the field keeps its text and its
    // selection, and the beep sounds.
    bool taken;
    std::string text;
    // Where the cursor stands afterwards, with nothing selected.
    int cursor;
};

// Types `typed` into the field's text with the selection between the two
// positions (in either order; equal when nothing is selected). Positions count
// UTF-16 code units, as Qt's and a browser's text fields do, and must lie in
// the text on a character's boundary: std::invalid_argument otherwise. Taken
// text is typed character by character: a digit replaces the selection, or
// goes in at the cursor; backspace removes the selection, or the character
// before the cursor; tab and enter change nothing. A refused text gives the
// text unchanged with the cursor at `selectionEnd`.
HexFieldEdit typeIntoHexField(const std::string& text, int selectionStart, int selectionEnd,
                              const std::string& typed);

} // namespace travix
