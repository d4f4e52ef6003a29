#pragma once

#include <string>

// The text rules of the register pages' integer spin boxes, whose limits are
// the form's. The text is ASCII digits with an optional sign, whatever the
// user's locale; a text that holds no number yet (empty, or a sign alone)
// reads as the minimum.
namespace travix {

// Whether the text may stand in the field: one that holds no number yet, or
// an optional sign and ASCII digits whose number lies within the limits.
// Typing, pasting or dropping anything else is refused, so that a setting's
// code never leaves its bits and the value is always the one the text shows.
bool integerSpinAllows(const std::string& text, int minimum, int maximum);

// The value the text reads as, within the limits: the minimum for a text that
// holds no number (yet).
int integerSpinValue(const std::string& text, int minimum, int maximum);

// How a value is shown: "-3", "12".
std::string integerSpinText(int value);

// The value after `steps` steps of 1 up (or down, when negative) from the
// value the text reads as, stopping at the limits.
int integerSpinStep(const std::string& text, int minimum, int maximum, int steps);

} // namespace travix
