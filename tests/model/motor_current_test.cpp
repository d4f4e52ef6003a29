/*
 * Tests the motor current model: how a sense resistance, a current scale CS and a sense voltage
 * become RMS and peak texts, how a current is formatted, and the inverse search for the largest
 * setting not above a target. The expected numbers fit peak = (CS + 1) / 32 × V / R and RMS = peak
 * / √2, each then formatted to three decimals. For example, CS 31 at 0.31 V and 0.33 Ω gives
 * 0.9394 A peak and 0.664 A RMS. The search tests tie the ends the search reaches to currentRange.
 */
#include "model/motor_current.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <string>

using namespace travix;

namespace {

// One row of inputs: R in ohms, cs and v in volts, plus the exact rms and peak texts they must
// give.
struct CurrentCase {
    const char* name;
    double r;
    std::uint32_t cs;
    double v;
    const char* rms;
    const char* peak;
};

TEST(MotorCurrent, TextsForTheWindowsOutputs) {
    // CS 0 scales by 1/32, so 0.31 / 0.33 = 0.9394 A becomes 0.0294 A peak, shown as "0.029". A
    // resistance that is zero, negative or NaN empties both texts, while an infinite one divides
    // down to zero. A tiny R gives 0.31 / 0.0001 = 3100 A peak and 2192.03 A RMS, which five
    // significant digits cut to 2192.0.
    const CurrentCase cases[] = {
        {"smallest scale, 310mV", 0.33, 0, 0.31, "0.021", "0.029"},
        {"largest scale, 310mV", 0.33, 31, 0.31, "0.664", "0.939"},
        {"largest scale, 165mV", 0.33, 31, 0.165, "0.354", "0.500"},
        {"smallest scale, 165mV", 0.33, 0, 0.165, "0.011", "0.016"},
        {"no sense voltage yet", 0.33, 31, 0.0, "0.000", "0.000"},
        {"R zero empties both", 0.0, 31, 0.31, "", ""},
        {"R negative empties both", -1.0, 31, 0.31, "", ""},
        {"R NaN empties both", std::nan(""), 31, 0.31, "", ""},
        {"R infinite gives zero", std::numeric_limits<double>::infinity(), 31, 0.31, "0.000",
         "0.000"},
        {"tiny R gives thousands of amperes", 0.0001, 31, 0.31, "2192.000", "3100.000"},
    };
    for (const auto& c : cases) {
        const CurrentTexts texts = currentTexts(c.r, c.cs, c.v);
        // The texts are compared as strings, so a padding or rounding difference fails even where
        // the numbers agree.
        EXPECT_EQ(texts.rms, c.rms) << c.name;
        EXPECT_EQ(texts.peak, c.peak) << c.name;
    }
}

struct FormatCase {
    const char* name;
    double value;
    const char* text;
};

TEST(FormatCurrent, ThreeDecimalsAtMostFiveSignificantDigits) {
    // At most five significant digits and at most three decimals, then padded with zeros to three
    // decimals: 123.4567 keeps 123.46 and shows "123.460". Exact binary halves round away from
    // zero, and the double just below a half rounds down. A result that needs six integer digits,
    // 99999.5 included, switches to a four-decimal exponent form. Infinities and NaN are written
    // in capitals, and a result of zero never carries a minus sign.
    const FormatCase cases[] = {
        {"five significant digits then padded", 123.4567, "123.460"},
        {"four integer digits keep one decimal", 1234.5678, "1234.600"},
        {"five integer digits keep none", 12345.678, "12346.000"},
        {"below one keeps three decimals", 0.0294, "0.029"},
        {"zero", 0.0, "0.000"},
        {"exact half rounds away from zero", 0.0625, "0.063"},
        {"just below a half stays down", std::nextafter(0.0625, 0.0), "0.062"},
        {"exact half at two decimals", 100.125, "100.130"},
        {"exact half at no decimals", 12344.5, "12345.000"},
        {"carry into a new digit", 9.9996, "10.000"},
        {"carry at five significant digits", 999.996, "1000.000"},
        {"tiny positive rounds to zero", 1e-300, "0.000"},
        {"negative keeps its sign", -1.5, "-1.500"},
        {"negative rounding to zero has no sign", -0.0001, "0.000"},
        {"negative zero has no sign", -0.0, "0.000"},
        {"six integer digits use an exponent", 123456.7, "1.2346E+05"},
        {"rounding up to six digits uses an exponent", 99999.5, "1.0000E+05"},
        {"rounding up to six digits away from a half", 99999.7, "1.0000E+05"},
        {"carry into a fifth integer digit", 9999.96, "10000.000"},
        {"carry into a third integer digit", 99.9996, "100.000"},
        {"exact half at three decimals above ten", 10.0625, "10.063"},
        {"exact half at one decimal", 1000.25, "1000.300"},
        {"just below a half at one decimal", std::nextafter(1000.25, 0.0), "1000.200"},
        {"just below a half at no decimals", std::nextafter(12344.5, 0.0), "12344.000"},
        // The doubles nearest these decimal halves lie a hair above or below them.
        {"1.0005 is stored below the half", 1.0005, "1.000"},
        {"0.0015 is stored above the half", 0.0015, "0.002"},
        {"100.005 is stored below the half", 100.005, "100.000"},
        {"100.015 is stored above the half", 100.015, "100.020"},
        {"1000.05 is stored below the half", 1000.05, "1000.000"},
        {"largest double", std::numeric_limits<double>::max(), "1.7977E+308"},
        {"infinity", std::numeric_limits<double>::infinity(), "INF"},
        {"negative infinity", -std::numeric_limits<double>::infinity(), "-INF"},
        {"not a number", std::nan(""), "NAN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatCurrent(c.value), c.text) << c.name;
}

// Values on, beside and near halves between two texts at every number of
// decimals, checked against an exact comparison with the half: the product of
// the value and 2 * 10^d is exact as a double plus its fused-multiply error.
TEST(FormatCurrent, ValuesBesideHalvesRoundOnTheirExactValue) {
    // A band of values with a fixed number of decimals, counted in units of 10^-decimals: 3
    // decimals cover 0.000 to 99.999, 2 cover 100.00 to 999.99, 1 covers 1000.0 to 9999.9, and 0
    // covers 10000 to 99998.
    struct Scale {
        int decimals;
        int firstUnit;
        int lastUnit; // units of 10^-decimals
    };
    // The last band stops at 99998 because the half above 99999 rounds to 100000, which
    // formatCurrent writes in exponent form.
    const Scale scales[] = {{3, 0, 99999}, {2, 10000, 99999}, {1, 10000, 99999}, {0, 10000, 99998}};
    // Offsets of the scaled value from the half, in units of the last decimal.
    const double offsets[] = {0, 0x1p-40, -0x1p-40, 0x1p-31, -0x1p-31, 0x1p-20, -0x1p-20};
    int checked = 0;
    for (const Scale& scale : scales) {
        const double unitsPerOne = std::pow(10.0, scale.decimals);
        // Steps of 97 sample the middle of each band. Below 20 units, and where units % 10000 lies
        // above 9990, the loop steps by one, since that is where a carry adds a digit.
        for (int units = scale.firstUnit; units <= scale.lastUnit;
             units += units % 10000 > 9990 || units < 20 ? 1 : 97) {
            for (const double offset : offsets) {
                // The half between units and units + 1, moved by offset units of the last decimal
                // and scaled down: 5 units at 3 decimals gives 0.0055.
                const double half = (units + 0.5 + offset) / unitsPerOne;
                // The double just below, the nearest double and the double just above. 1e6 lies
                // above every value here, so nextafter toward it steps up.
                for (double value : {std::nextafter(half, 0.0), half, std::nextafter(half, 1e6)}) {
                    const double doubled = 2 * unitsPerOne;
                    const double product = value * doubled;
                    // 2 × 10^d is exact for these d, and fma gives the rounding error of value ×
                    // doubled exactly, so product + error is the exact product.
                    const double error = std::fma(value, doubled, -product);
                    // Twice the half is the odd integer 2 × units + 1, so comparing the exact
                    // product with it tells whether the value lies above, on or below the half.
                    const double odd = 2.0 * units + 1;
                    // A value above the half rounds up. A product equal to odd with a non-negative
                    // error means the value is exactly on the half or above it, so it also rounds
                    // up, away from zero.
                    const bool up = product > odd || (product == odd && error >= 0);
                    char expected[32];
                    // The expected text is %.3f of the chosen neighbour, whose nearest double
                    // prints to the right three decimals.
                    std::snprintf(expected, sizeof expected, "%.3f",
                                  (units + (up ? 1 : 0)) / unitsPerOne);
                    // ASSERT stops at the first mismatch, and the hexfloat output gives the exact
                    // bits of the value that failed.
                    ASSERT_EQ(formatCurrent(value), expected) << std::hexfloat << value;
                    // The negated value must give the same digits with a minus sign, except a zero
                    // result, which stays unsigned.
                    const std::string negative =
                        std::string(expected) == "0.000" ? "0.000" : std::string("-") + expected;
                    ASSERT_EQ(formatCurrent(-value), negative) << std::hexfloat << value;
                    ++checked;
                }
            }
        }
    }
    // Shows that the loops ran over many values rather than a handful.
    EXPECT_GT(checked, 10000);
}

TEST(FormatCurrent, IgnoresACommaDecimalLocale) {
    // The C++ global locale and the C locale are saved separately so both can be restored;
    // std::locale::global returns the previous global locale.
    const std::locale previous = std::locale::global(std::locale::classic());
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    bool switched = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"}) {
        try {
            // std::locale throws std::runtime_error for a name the system lacks, and the empty
            // catch moves on to the next name.
            std::locale::global(std::locale(name));
            std::setlocale(LC_ALL, name);
            // localeconv reads the C locale that setlocale just set, so switched means the C
            // library now writes a comma.
            switched = std::string(std::localeconv()->decimal_point) == ",";
            if (switched)
                break;
        } catch (const std::runtime_error&) {
        }
    }
    // Even where no comma locale is generated, a numpunct with "," proves the point.
    struct CommaDecimal : std::numpunct<char> {
        // Only the decimal point changes. The facet is handed to std::locale with a reference
        // count of zero, so the locale deletes it.
        char do_decimal_point() const override { return ','; }
    };
    // Without a comma locale, only the C++ global locale gets the comma, through the facet above.
    if (!switched)
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // The texts must keep "." whatever locale is in force.
    EXPECT_EQ(formatCurrent(123.4567), "123.460");
    EXPECT_EQ(currentTexts(0.33, 31, 0.31).peak, "0.939");
    // Both locales are restored so that later tests in this process do not run under a comma.
    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previous);
}

TEST(SenseVoltage, OfEachVsenseIndex) {
    EXPECT_DOUBLE_EQ(senseVoltageOf(HighSenseRange), 0.31);
    EXPECT_DOUBLE_EQ(senseVoltageOf(LowSenseRange), 0.165);
    // Any index other than the first entry's is the low range, as in the window.
    EXPECT_DOUBLE_EQ(senseVoltageOf(-1), 0.165);
}

// Whole millivolts: 0.31 V must not read 309 from the double's rounding down.
TEST(SenseVoltage, InMillivoltsAsTheEntriesNameThem) {
    // The values are compared as integers, so they must be whole millivolts.
    EXPECT_EQ(senseMillivoltsOf(HighSenseRange), 310);
    EXPECT_EQ(senseMillivoltsOf(LowSenseRange), 165);
}

// A target current in amperes, whether it is RMS or peak, and the CS and sense range the search
// must choose at the given resistance.
struct InverseCase {
    const char* name;
    double ohms;
    double target;
    CurrentMeasure measure;
    int currentScale;
    int senseRange;
};

TEST(LargestCurrentNotAbove, FindsTheClosestSettingBelowTheTarget) {
    // At 310 mV, CS 23 gives 24/32 × 0.9394 = 0.7045 A peak, or 0.498 A RMS, the last step under
    // 0.5 A.
    const InverseCase cases[] = {
        // CS 24 at 310 mV would give 0.519 A RMS.
        {"half an ampere RMS", 0.33, 0.5, CurrentMeasure::Rms, 23, HighSenseRange},
        // 165 mV / 0.33 ohm is exactly the target, despite the rounding of both decimals.
        {"a peak target reached exactly", 0.33, 0.5, CurrentMeasure::Peak, 31, LowSenseRange},
        // CS 7 at 310 mV gives 0.16606 A, CS 14 at 165 mV 0.16573 A: both read 0.166.
        {"currents that read the same prefer the larger CS", 0.33, 0.1661, CurrentMeasure::Rms, 14,
         LowSenseRange},
        {"a target above every setting gives the largest", 0.33, 100, CurrentMeasure::Peak, 31,
         HighSenseRange},
        {"the smallest setting reached exactly", 0.33, 0.015625, CurrentMeasure::Peak, 0,
         LowSenseRange},
    };
    for (const auto& c : cases) {
        // The search returns no value when no setting qualifies, so each row asserts that one was
        // found before reading its fields.
        const std::optional<CurrentSetting> best =
            largestCurrentNotAbove(c.ohms, c.target, c.measure);
        ASSERT_TRUE(best.has_value()) << c.name;
        EXPECT_EQ(best->currentScale, c.currentScale) << c.name;
        EXPECT_EQ(best->senseRange, c.senseRange) << c.name;
        const double reached =
            c.measure == CurrentMeasure::Rms ? best->current.rms : best->current.peak;
        // The reached current may exceed the target only by a relative 1e-9. This slack lets 165
        // mV / 0.33 Ω count as exactly 0.5 A.
        EXPECT_LE(reached, c.target * (1 + 1e-9)) << c.name;
    }
}

TEST(LargestCurrentNotAbove, NothingBelowTheLeastCurrentOrWithoutResistance) {
    // The least RMS current at 0.33 Ω is 0.015625 / √2 = 0.0110 A, so 0.01 A finds nothing. A zero
    // target finds nothing, and neither does a resistance that is zero or NaN.
    EXPECT_FALSE(largestCurrentNotAbove(0.33, 0.01, CurrentMeasure::Rms));
    EXPECT_FALSE(largestCurrentNotAbove(0.33, 0, CurrentMeasure::Peak));
    EXPECT_FALSE(largestCurrentNotAbove(0, 1, CurrentMeasure::Peak));
    EXPECT_FALSE(largestCurrentNotAbove(std::nan(""), 1, CurrentMeasure::Peak));
}

// The ends of the currents are the ends the search reaches: a target at the
// largest current or above it gives the largest setting, one at the least
// gives the least, and one just below the least (beyond the tolerance)
// gives nothing.
TEST(CurrentRange, AreTheSettingsTheSearchFindsAtItsEnds) {
    // These resistances span peak currents from 310 A down to a few microamperes, so the ends are
    // checked at very different scales.
    for (const double ohms : {0.001, 0.15, 0.33, 1000.0}) {
        for (const CurrentMeasure measure : {CurrentMeasure::Rms, CurrentMeasure::Peak}) {
            // SCOPED_TRACE adds the resistance and the measure to every failure inside this
            // iteration.
            SCOPED_TRACE(testing::Message()
                         << ohms << " ohms, measure " << static_cast<int>(measure));
            // currentRange gives the least and the largest setting, whose currents are then read
            // in the measure under test.
            const std::optional<CurrentRange> range = currentRange(ohms);
            ASSERT_TRUE(range.has_value());
            const double least = measuredCurrent(range->least.current, measure);
            const double largest = measuredCurrent(range->largest.current, measure);
            // A target equal to the largest current, or ten times it, must both land on the
            // largest setting.
            for (const double target : {largest, largest * 10}) {
                const std::optional<CurrentSetting> best =
                    largestCurrentNotAbove(ohms, target, measure);
                ASSERT_TRUE(best.has_value());
                EXPECT_EQ(best->currentScale, range->largest.currentScale);
                EXPECT_EQ(best->senseRange, range->largest.senseRange);
            }
            // currentAbove treats a relative excess of 1e-12 as equal and one of 1e-6 as above, so
            // its tolerance lies between the two.
            EXPECT_FALSE(currentAbove(largest * (1 + 1e-12), largest));
            EXPECT_TRUE(currentAbove(largest * (1 + 1e-6), largest));
            const std::optional<CurrentSetting> lowest =
                largestCurrentNotAbove(ohms, least, measure);
            ASSERT_TRUE(lowest.has_value());
            // A target equal to the least current finds exactly that current, and one a millionth
            // lower finds nothing.
            EXPECT_EQ(measuredCurrent(lowest->current, measure), least);
            EXPECT_FALSE(largestCurrentNotAbove(ohms, least * (1 - 1e-6), measure));
        }
    }
    const std::optional<CurrentRange> range = currentRange(0.33);
    // The least current pairs CS 0 with the low sense range, and the largest pairs CS 31 with the
    // high range.
    EXPECT_EQ(range->least.currentScale, 0);
    EXPECT_EQ(range->least.senseRange, LowSenseRange);
    EXPECT_EQ(range->largest.currentScale, 31);
    EXPECT_EQ(range->largest.senseRange, HighSenseRange);
    // Zero, negative and NaN resistances have no range, the same inputs for which currentTexts
    // gives empty texts.
    EXPECT_FALSE(currentRange(0));
    EXPECT_FALSE(currentRange(-1));
    EXPECT_FALSE(currentRange(std::nan("")));
}

} // namespace
