#pragma once

#include <string>

// The text rules of the decimal spin box (RSense, the sense resistance of the
// current group): how its text reads as a number, how a number is shown, the
// limits and the steps. Numbers are ASCII digits with "-" and "." whatever the
// user's locale. The limits are the form's; equal limits are none.
namespace travix {

// The text as a number, not clamped: an optional sign, digits with an
// optional "." and an optional exponent ("1e-3", "2.5E2"), with white space
// around it allowed. A text that is no finite number in that form (empty, a
// sign alone, "1,000", "inf", "1e400") reads as the minimum.
double decimalSpinValue(const std::string& text, double minimum);

// The value within the limits; not a number gives the minimum.
double decimalSpinClamp(double value, double minimum, double maximum);

// Whether the value lies within the limits, so that writing it keeps it.
bool decimalSpinAdmits(double value, double minimum, double maximum);

// The text that writing a value shows: the value within the limits, in fixed
// notation with twelve decimals, rounded once to at most twelve significant
// digits, zeros padding the rest ("0.330000000000", "1000.000000000000"). A
// value that rounds to zero shows no sign; without limits, infinities and
// not a number show "inf", "-inf" and "nan".
std::string decimalSpinText(double value, double minimum, double maximum);

// The value one step up (or down) from the value the text reads as, within
// the limits.
double decimalSpinStep(const std::string& text, double minimum, double maximum, double increment,
                       bool up);

// Whether typed text goes into the field: every character "+", "-", a digit,
// "." or a control character other than enter. With the editor disabled only
// the control characters other than backspace pass, which edit nothing.
bool decimalSpinTakesText(const std::string& typed, bool editorEnabled);

} // namespace travix
