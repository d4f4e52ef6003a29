// The decimal spin box's text, as the window's RSense field and the page's
// read and write it.
#include "model/decimal_spin_text.h"

#include "model/motor_current.h"
#include "model/sense_resistance.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace travix;

namespace {

// Both are written into WriteCase rows to check how non-finite values are clamped and shown.
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct ReadCase {
    const char* name;
    std::string text;
    double value;
};

// With the minimum 2, which a text that is no number reads as.
TEST(DecimalSpinValue, ReadsAFiniteNumberInAsciiDigitsWithAPoint) {
    // Valid text has an optional sign, digits with an optional point, an optional exponent, and
    // ASCII or Unicode spaces around it. Its value is taken unclamped. Everything else gives the
    // fallback 2: separators, inner or zero-width spaces, an overlong encoding, hex, any spelling
    // of inf or nan, overflow, underflow past the smallest subnormal, and digits outside ASCII.
    // EXPECT_EQ on doubles treats -0.0 as equal to 0, so the minus-zero row does not check the
    // sign.
    const ReadCase cases[] = {
        {"a decimal", "0.33", 0.33},
        {"above any limit, not clamped", "5000", 5000},
        {"below any limit, not clamped", "-7.5", -7.5},
        {"a leading plus", "+0.5", 0.5},
        {"no integer digits", ".5", 0.5},
        {"no decimals", "5.", 5},
        {"an exponent", "1e-3", 0.001},
        {"an upper-case exponent with a sign", "2.5E+2", 250},
        {"minus zero", "-0", -0.0},
        {"the smallest subnormal", "4.9e-324", 4.9e-324},
        {"spaces and tabs around it", " \t0.5 ", 0.5},
        {"Unicode spaces around it",
         "\xc2\xa0"
         "5\xe3\x80\x80",
         5},
        {"empty", "", 2},
        {"a sign alone", "-", 2},
        {"a point alone", ".", 2},
        {"a word", "abc", 2},
        {"a thousands separator", "1,000", 2},
        {"a comma as decimal separator", "2,5", 2},
        {"two signs", "+-1", 2},
        {"two plus signs", "++1", 2},
        {"an exponent without digits", "1e", 2},
        {"a space inside", "5 5", 2},
        {"a zero-width space after it", "5\xe2\x80\x8b", 2},
        {"an overlong no-break space after it", "5\xe0\x82\xa0", 2},
        {"hexadecimal", "0x10", 2},
        {"inf", "inf", 2},
        {"signed upper-case INF", "+INF", 2},
        {"infinity", "Infinity", 2},
        {"nan", "NaN", 2},
        {"beyond the largest double", "1e400", 2},
        {"below the smallest subnormal", "1e-400", 2},
        {"Arabic-Indic digits", "\xd9\xa3", 2},
    };
    for (const ReadCase& row : cases)
        EXPECT_EQ(decimalSpinValue(row.text, 2), row.value) << row.name;
}

struct WriteCase {
    const char* name;
    double minimum;
    double maximum;
    double written;
    const char* shown;
};

TEST(DecimalSpinText, ShowsTheValueWithinTheLimitsWithTwelveDecimals) {
    // Equal limits mean no limits. The value is clamped, rounded to twelve significant digits and
    // shown with twelve decimals: 123.4567890123456 becomes 123.456789012000, and 123456789012345
    // becomes 123456789012000. NaN clamps to the minimum and infinity to the maximum. Without
    // limits they print as "nan" and "inf", and a negative value that rounds to zero loses its
    // sign.
    const WriteCase cases[] = {
        {"0.33", 0, 0, 0.33, "0.330000000000"},
        {"1000 rounded to eight decimals and padded", 0, 0, 1000, "1000.000000000000"},
        {"zero", 0, 0, 0, "0.000000000000"},
        {"a negative value keeps its sign", 0, 0, -12.5, "-12.500000000000"},
        {"step noise hidden", 0, 0, 0.33 + 0.01, "0.340000000000"},
        {"the thirteenth significant digit rounded", 0, 0, 123.4567890123456, "123.456789012000"},
        {"rounding carries into a new integer digit", 0, 0, 9.9999999999996, "10.000000000000"},
        {"a small value rounded at the twelfth decimal", 0, 0, 0.0000001234567891,
         "0.000000123457"},
        {"a negative value rounding to zero shows no sign", 0, 0, -1e-13, "0.000000000000"},
        {"a large value keeps twelve significant digits", 0, 0, 123456789012345.0,
         "123456789012000.000000000000"},
        {"above the maximum shows the maximum", 0, 1000, 5000, "1000.000000000000"},
        {"below the minimum shows the minimum", 0, 1000, -3, "0.000000000000"},
        {"equal limits clamp nothing", 5, 5, 7, "7.000000000000"},
        {"not a number shows the minimum", 2, 1000, NaN, "2.000000000000"},
        {"infinity shows the maximum", 2, 1000, Infinity, "1000.000000000000"},
        {"infinity without limits", 0, 0, Infinity, "inf"},
        {"minus infinity without limits", 0, 0, -Infinity, "-inf"},
        {"not a number without limits", 0, 0, NaN, "nan"},
    };
    for (const WriteCase& row : cases)
        EXPECT_EQ(decimalSpinText(row.written, row.minimum, row.maximum), row.shown) << row.name;
}

struct LimitCase {
    const char* name;
    double minimum;
    double maximum;
    double value;
    bool admitted;
    double clamped;
};

// In each row, a value is admitted exactly when clamping leaves it unchanged. Equal limits, zero
// or not, admit and keep everything.
TEST(DecimalSpinLimits, AdmitWhatWritingKeeps) {
    const LimitCase cases[] = {
        {"the lower limit", 0, 1000, 0, true, 0},
        {"the upper limit", 0, 1000, 1000, true, 1000},
        {"just above the upper limit", 0, 1000, 1000.5, false, 1000},
        {"below the lower limit", 0, 1000, -0.01, false, 0},
        {"equal limits are no limits", 0, 0, 5000, true, 5000},
        {"equal limits other than zero", 2, 2, -7, true, -7},
    };
    for (const LimitCase& row : cases) {
        EXPECT_EQ(decimalSpinAdmits(row.value, row.minimum, row.maximum), row.admitted) << row.name;
        EXPECT_EQ(decimalSpinClamp(row.value, row.minimum, row.maximum), row.clamped) << row.name;
    }
}

struct StepCase {
    const char* name;
    const char* text;
    bool up;
    double value;
};

// With RSense's limits and increment.
TEST(DecimalSpinStep, StepsByTheIncrementFromTheValueReadWithinTheLimits) {
    // The rows fit this order: read the text with the minimum as fallback, clamp, step by 0.01,
    // then clamp again. "5000" stepped up gives 1000, "" gives 0 + 0.01, and 0 stepped down stays
    // 0. The exact double comparisons keep step noise, and the check below shows the text hiding
    // it as 0.340000000000.
    const StepCase cases[] = {
        {"up from 0.33", "0.330000000000", true, 0.33 + 0.01},
        {"down from 0.33", "0.330000000000", false, 0.33 - 0.01},
        {"down from zero stays", "0", false, 0},
        {"up at the maximum stays", "1000", true, 1000},
        {"up from typed text above the maximum", "5000", true, 1000},
        {"up from empty starts at the minimum", "", true, 0.01},
    };
    for (const StepCase& row : cases)
        EXPECT_EQ(decimalSpinStep(row.text, 0, 1000, 0.01, row.up), row.value) << row.name;
    EXPECT_EQ(decimalSpinText(decimalSpinStep("0.330000000000", 0, 1000, 0.01, true), 0, 1000),
              "0.340000000000");
}

struct TypedCase {
    const char* name;
    std::string typed;
    bool enabled;  // with the editor enabled
    bool disabled; // with the editor disabled
};

// An enabled editor takes signs, digits, the point, backspace and control characters other than
// enter and DEL. It refuses letters, including the exponent's 'e' that the reader accepts. A
// disabled editor takes only control characters other than backspace, enter and DEL. Empty input
// is taken either way.
TEST(DecimalSpinTyping, TakesTheCharactersOfANumber) {
    const TypedCase cases[] = {
        {"signs, digits and the point", "+-0123456789.", true, false},
        {"a letter", "a", false, false},
        {"the exponent's letter", "e", false, false},
        {"a comma", ",", false, false},
        {"a space", " ", false, false},
        {"enter", "\r", false, false},
        {"backspace", "\b", true, false},
        {"another control character", "\x01", true, true},
        {"DEL", "\x7f", false, false},
        {"a character beyond ASCII", "\xc3\xa9", false, false},
        {"a fullwidth digit", "\xef\xbc\x91", false, false},
        {"nothing typed", "", true, true},
    };
    for (const TypedCase& row : cases) {
        EXPECT_EQ(decimalSpinTakesText(row.typed, true), row.enabled) << row.name;
        EXPECT_EQ(decimalSpinTakesText(row.typed, false), row.disabled) << row.name;
    }
}

struct SenseResistanceCase {
    const char* name;
    const char* text;
    int currentScale;
    int senseRange;
    const char* rms;
    const char* peak;
};

// RSense is the decimal spin box with the form's limits: its text read, then
// the current group's outputs, as the window and the page compute them.
TEST(SenseResistanceField, ItsTextGivesTheCurrentGroupsOutputs) {
    const SenseResistanceCase cases[] = {
        {"at start-up", "0.330000000000", 0, HighSenseRange, "0.021", "0.029"},
        {"at start-up with 165 mV", "0.330000000000", 0, LowSenseRange, "0.011", "0.016"},
        {"typed, short", "0.33", 0, HighSenseRange, "0.021", "0.029"},
        {"empty reads as 0 and empties both", "", 0, HighSenseRange, "", ""},
        {"no number reads as 0 and empties both", "1,5", 31, HighSenseRange, "", ""},
    };
    for (const SenseResistanceCase& row : cases) {
        // Unreadable text falls back to LeastSenseResistance, and with that resistance
        // currentTexts leaves rms and peak empty, even with a current scale of 31.
        const CurrentTexts texts = currentTexts(decimalSpinValue(row.text, LeastSenseResistance),
                                                static_cast<std::uint32_t>(row.currentScale),
                                                senseVoltageOf(row.senseRange));
        EXPECT_EQ(texts.rms, row.rms) << row.name;
        EXPECT_EQ(texts.peak, row.peak) << row.name;
    }
    // 5000 is beyond GreatestSenseResistance and is shown clamped to it.
    EXPECT_EQ(decimalSpinText(5000, LeastSenseResistance, GreatestSenseResistance),
              "1000.000000000000");
}

} // namespace
