// The integer spin boxes' text, as the window's spin boxes and the page's read
// and write it; the limits of HEND, -3..12, unless a row says otherwise.
#include "model/integer_spin_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace travix;

namespace {

// value is what integerSpinValue reads, also for a text that is not allowed.
struct TextCase {
    const char* name;
    const char* text;
    bool allowed;
    int value;
};

// An empty text or a lone sign is allowed and reads as the minimum. A number outside the limits is
// refused and reads as the nearer limit, 13 as 12 and -4 as -3. Any other refused text reads as
// the minimum, even one beyond int.
TEST(IntegerSpinText, ReadsASignAndAsciiDigitsWithinTheLimits) {
    const TextCase cases[] = {
        {"a number", "7", true, 7},
        {"a negative number", "-3", true, -3},
        {"a plus sign", "+7", true, 7},
        {"leading zeros", "007", true, 7},
        {"minus zero", "-0", true, 0},
        {"the upper limit", "12", true, 12},
        {"empty reads as the minimum", "", true, -3},
        {"a minus sign alone reads as the minimum", "-", true, -3},
        {"a plus sign alone reads as the minimum", "+", true, -3},
        {"above the limits", "13", false, 12},
        {"below the limits", "-4", false, -3},
        {"a letter", "x", false, -3},
        {"two signs", "+-1", false, -3},
        {"a space", " 5", false, -3},
        {"a decimal point", "1.0", false, -3},
        {"beyond int", "99999999999", false, -3},
        {"an Arabic-Indic digit", "\xd9\xa3", false, -3},
        {"a Unicode minus",
         "\xe2\x88\x92"
         "1",
         false, -3},
    };
    for (const TextCase& row : cases) {
        EXPECT_EQ(integerSpinAllows(row.text, -3, 12), row.allowed) << row.name;
        EXPECT_EQ(integerSpinValue(row.text, -3, 12), row.value) << row.name;
    }
}

// Both ends of int read without overflow, and one past either end is refused.
TEST(IntegerSpinText, ReadsTheWholeRangeOfInt) {
    EXPECT_EQ(integerSpinValue("-2147483648", INT_MIN, INT_MAX), INT_MIN);
    EXPECT_EQ(integerSpinValue("2147483647", INT_MIN, INT_MAX), INT_MAX);
    EXPECT_FALSE(integerSpinAllows("2147483648", INT_MIN, INT_MAX));
    EXPECT_FALSE(integerSpinAllows("-2147483649", INT_MIN, INT_MAX));
}

TEST(IntegerSpinText, ShowsAsciiDigitsWithAMinus) {
    EXPECT_EQ(integerSpinText(-3), "-3");
    EXPECT_EQ(integerSpinText(0), "0");
    EXPECT_EQ(integerSpinText(63), "63");
    EXPECT_EQ(integerSpinText(INT_MIN), "-2147483648");
}

struct StepCase {
    const char* name;
    const char* text;
    int steps;
    int value;
};

// A step moves by steps and stops at the limits: 5 up by 10 gives 12. An empty text counts as the
// minimum, -3, so one step up gives -2.
TEST(IntegerSpinText, StepsByOneWithinTheLimits) {
    const StepCase cases[] = {
        {"up", "0", 1, 1},
        {"down", "0", -1, -1},
        {"up from empty starts at the minimum", "", 1, -2},
        {"down from empty stays at the minimum", "", -1, -3},
        {"up at the maximum stays", "12", 1, 12},
        {"a page up stops at the maximum", "5", 10, 12},
        {"a page down stops at the minimum", "5", -10, -3},
        {"from a signed text", "+7", 1, 8},
    };
    for (const StepCase& row : cases)
        EXPECT_EQ(integerSpinStep(row.text, -3, 12, row.steps), row.value) << row.name;
    // Stepping up from INT_MAX stays at INT_MAX instead of wrapping around.
    EXPECT_EQ(integerSpinStep("2147483647", INT_MIN, INT_MAX, 1), INT_MAX) << "no overflow";
}

} // namespace
