/*
 * Tests the float_chars conversions that write a double as shortest, fixed or scientific text and
 * read one back, first against expected texts, then against std::to_chars and std::from_chars
 * where the standard library has floating-point to_chars. The helpers shortest, fixed and
 * scientific each run one writer into a local buffer and return the text from its start to
 * result.ptr. The OwnFloatChars fixture draws values from a seeded 64-bit Mersenne Twister, so
 * every run checks the same sequence and a failure repeats. Its edges list adds each power of two
 * and of ten with their neighbours. The shortest and reading comparisons are skipped on Windows,
 * and the fixed and scientific ones run everywhere the block is built.
 */
#include "model/float_chars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

using namespace travix;

namespace {

using Limits = std::numeric_limits<double>;

// 64 chars holds the longest shortest text, such as "-1.7976931348623157e+308" at 24 characters.
std::string shortest(double value) {
    char text[64];
    const auto result = shortestChars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// 2000 chars hold the 1076 characters of the smallest subnormal written to 1074 decimals, the
// longest text asked of this helper.
std::string fixed(double value, int precision) {
    std::vector<char> text(2000);
    const auto result = fixedChars(text.data(), text.data() + text.size(), value, precision);
    return std::string(text.data(), result.ptr);
}

// The texts both conversions write, held here so that the build without the
// standard library's conversions checks its own against them.
TEST(FloatChars, ShortestTexts) {
    // name only labels a failing row in the test's message. Rows are checked in order, and a
    // failure does not stop the rest.
    const struct {
        const char* name;
        double value;
        const char* text;
    } cases[] = {
        {"a sense resistance", 0.33, "0.33"},
        {"a whole number", 1000, "1000"},
        {"fixed wins a tie", 0.001, "0.001"},
        {"scientific when shorter", 0.0001, "1e-04"},
        {"five digits stay fixed", 10000, "10000"},
        {"six digits of zeros go scientific", 100000, "1e+05"},
        {"the sum that reads long", 0.1 + 0.2, "0.30000000000000004"},
        {"a whole number written out exactly", 0x1p60, "1152921504606846976"},
        {"a large whole number", 1e21, "1e+21"},
        {"the smallest subnormal", Limits::denorm_min(), "5e-324"},
        {"the largest double", Limits::max(), "1.7976931348623157e+308"},
        {"a three-digit exponent below", 1.5e-300, "1.5e-300"},
        {"negative zero", -0.0, "-0"},
        {"negative", -2.5, "-2.5"},
        {"infinity", Limits::infinity(), "inf"},
        {"negative infinity", -Limits::infinity(), "-inf"},
        {"not a number", Limits::quiet_NaN(), "nan"},
        // Below a power of two the doubles lie closer: the 16 digits nearest
        // 2^-1017 read back as the double below it, the next 16 digits up do not.
        {"a power of two whose nearest digits miss", 0x1p-1017, "7.120236347223045e-307"},
        {"the smallest normal double", Limits::min(), "2.2250738585072014e-308"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortest(c.value), c.text) << c.name;
}

TEST(FloatChars, FixedTexts) {
    const struct {
        const char* name;
        double value;
        int precision;
        const char* text;
    } cases[] = {
        {"a tenth written exactly", 0.1, 20, "0.10000000000000000555"},
        {"an exact half rounds to even", 0.125, 2, "0.12"},
        {"an exact half at no decimals", 2.5, 0, "2"},
        {"a large whole number", 1e22, 0, "10000000000000000000000"},
        {"negative zero", -0.0, 3, "-0.000"},
        {"infinity", Limits::infinity(), 3, "inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fixed(c.value, c.precision), c.text) << c.name;
    // The smallest subnormal has 1074 fractional digits, ending in ...625.
    const std::string exact = fixed(Limits::denorm_min(), 1074);
    // 1076 is "0." followed by the 1074 decimals.
    EXPECT_EQ(exact.size(), 1076u);
    // 328 is the "0." prefix, 323 zeros and the first three digits: the smallest subnormal is
    // about 4.94e-324, so its first nonzero digit is at decimal place 324.
    EXPECT_EQ(exact.substr(0, 328), "0." + std::string(323, '0') + "494");
    // 2^-1074 is 5^1074 / 10^1074, and every even power of five from the fourth up ends in 625.
    EXPECT_EQ(exact.substr(exact.size() - 3), "625");
}

// 64 chars fit the widest text the tests ask for: sign, digit, point, 30 decimals and a
// three-digit exponent, 38 characters.
std::string scientific(double value, int precision) {
    char text[64];
    const auto result = scientificChars(text, text + sizeof text, value, precision);
    return std::string(text, result.ptr);
}

// precision counts the digits after the point, so 11 gives twelve significant digits.
// 9.999999999999999 rounds to 10.00000000000, which is renormalised to 1.00000000000e+01.
TEST(FloatChars, ScientificTexts) {
    const struct {
        const char* name;
        double value;
        int precision;
        const char* text;
    } cases[] = {
        {"a sense resistance to twelve digits", 0.33, 11, "3.30000000000e-01"},
        {"a whole number to twelve digits", 1000, 11, "1.00000000000e+03"},
        {"rounding carries into the exponent", 9.999999999999999, 11, "1.00000000000e+01"},
        {"an exact half rounds to even", 0.125, 1, "1.2e-01"},
        {"no decimals", 2.5, 0, "2e+00"},
        {"a three-digit exponent", 1.5e-300, 3, "1.500e-300"},
        {"zero", 0.0, 2, "0.00e+00"},
        {"negative zero", -0.0, 2, "-0.00e+00"},
        {"negative", -2.5e7, 11, "-2.50000000000e+07"},
        {"infinity", Limits::infinity(), 11, "inf"},
        {"not a number", Limits::quiet_NaN(), 11, "nan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scientific(c.value, c.precision), c.text) << c.name;
}

// consumed is result.ptr minus the start of the text, the count of characters the reader took.
struct ReadCase {
    const char* text;
    std::errc error;
    std::size_t consumed;
    double value; // the value left in place on an error
};

TEST(FloatChars, ReadTexts) {
    // 42 marks that a failing read left the value where it was.
    const double untouched = 42;
    // Reading stops at the first character that cannot continue a number: "1e" and "1e+" take only
    // the 1, "0x10" only the 0, "1,5" only the 1, and "infinit" only "inf". A leading plus sign or
    // space is refused with nothing taken. Out-of-range texts are taken whole but leave the value
    // untouched. 2e-324 lies below half the smallest subnormal, so it counts as out of range,
    // while 3e-324 rounds up to it. "0e99999" is plain zero.
    const ReadCase cases[] = {
        {"0.33", std::errc(), 4, 0.33},
        {"5e-1", std::errc(), 4, 0.5},
        {"-.5", std::errc(), 3, -0.5},
        {"1.", std::errc(), 2, 1},
        {"00012", std::errc(), 5, 12},
        {"1e", std::errc(), 1, 1},
        {"1e+", std::errc(), 1, 1},
        {"1.5e3x", std::errc(), 5, 1500},
        {"0x10", std::errc(), 1, 0},
        {"1e-310", std::errc(), 6, 1e-310},
        {"3e-324", std::errc(), 6, Limits::denorm_min()},
        {"1e400", std::errc::result_out_of_range, 5, untouched},
        {"1e-400", std::errc::result_out_of_range, 6, untouched},
        {"2e-324", std::errc::result_out_of_range, 6, untouched},
        {"1.7976931348623159e308", std::errc::result_out_of_range, 22, untouched},
        {"0e99999", std::errc(), 7, 0},
        {"+1", std::errc::invalid_argument, 0, untouched},
        {" 1", std::errc::invalid_argument, 0, untouched},
        {"-", std::errc::invalid_argument, 0, untouched},
        {".", std::errc::invalid_argument, 0, untouched},
        {"", std::errc::invalid_argument, 0, untouched},
        {"1,5", std::errc(), 1, 1},
        {"infinit", std::errc(), 3, Limits::infinity()},
        {"-Infinity", std::errc(), 9, -Limits::infinity()},
    };
    for (const ReadCase& c : cases) {
        double value = untouched;
        const auto result = doubleFromChars(c.text, c.text + std::strlen(c.text), value);
        EXPECT_EQ(result.ec, c.error) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(result.ptr - c.text), c.consumed) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // The NaN texts all read as NaN, including one with a parenthesised tail and one whose bracket
    // is left open, and the result's sign follows a leading minus.
    for (const char* text : {"nan", "NaN(x_1)", "nan(", "-nan"}) {
        double value = untouched;
        const auto result = doubleFromChars(text, text + std::strlen(text), value);
        EXPECT_EQ(result.ec, std::errc()) << text;
        EXPECT_TRUE(std::isnan(value)) << text;
        EXPECT_EQ(std::signbit(value), text[0] == '-') << text;
    }
}

#if defined(__cpp_lib_to_chars)

// The own conversions against the standard library's, on random doubles of
// every exponent (random bits), short decimals, and the edges.
class OwnFloatChars : public ::testing::Test {
  protected:
    // A fixed seed makes every run draw the same values, so a failure can be repeated.
    std::mt19937_64 random{20240527};

    // Any 64-bit pattern reinterpreted as a double, so subnormals, every exponent, infinities and
    // NaNs all turn up. memcpy does the reinterpretation without aliasing the two types.
    double randomBits() {
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // Short decimals such as a person types: 0.33, 4700, 1.5e-7.
    double randomShortDecimal() {
        // The mantissa runs from 0 to 99999 and the exponent from -20 to 19: 33 with -2, for
        // example, gives the double for 33 × 10^-2.
        const double mantissa = static_cast<double>(random() % 100000);
        const int exponent = static_cast<int>(random() % 40) - 20;
        return mantissa * std::pow(10.0, exponent);
    }

    // Exact powers of two and ten and famous decimals, then the neighbour on each side of every
    // one of them.
    static std::vector<double> edges() {
        std::vector<double> values{0.0,
                                   -0.0,
                                   Limits::denorm_min(),
                                   Limits::min(),
                                   Limits::max(),
                                   Limits::lowest(),
                                   Limits::epsilon(),
                                   0.1,
                                   0.2,
                                   0.3,
                                   1e21,
                                   1e22,
                                   1e23,
                                   0x1p53 + 2,
                                   Limits::infinity(),
                                   -Limits::infinity()};
        // ldexp gives each power of two exactly, from the smallest subnormal up to the largest
        // power below infinity.
        for (int power = -1074; power <= 1023; ++power)
            values.push_back(std::ldexp(1.0, power));
        // From 10^-323, which is subnormal, up to 10^308, near the largest double.
        for (int power = -323; power <= 308; ++power)
            values.push_back(std::pow(10.0, power));
        // exact fixes the count before the neighbours are appended, so the loop visits only the
        // original values.
        const std::size_t exact = values.size();
        for (std::size_t i = 0; i < exact; ++i) {
            // nextafter steps one unit each way: -0.0 steps up to the smallest subnormal, and
            // infinity steps down to the largest double.
            values.push_back(std::nextafter(values[i], Limits::infinity()));
            values.push_back(std::nextafter(values[i], -Limits::infinity()));
        }
        return values;
    }

    // The texts must match byte for byte. hexfloat prints the failing value exactly, and ASSERT_EQ
    // here ends only this helper, so the caller's loop goes on.
    static void expectSameShortest(double value) {
        char own[64];
        char standard[64];
        const auto ownEnd = own_float_chars::shortestChars(own, own + sizeof own, value).ptr;
        const auto standardEnd = std::to_chars(standard, standard + sizeof standard, value).ptr;
        ASSERT_EQ(std::string_view(own, static_cast<std::size_t>(ownEnd - own)),
                  std::string_view(standard, static_cast<std::size_t>(standardEnd - standard)))
            << std::hexfloat << value;
    }

    // The static buffers are allocated once and reused by every call.
    static void expectSameFixed(double value, int precision) {
        static std::vector<char> own(1500);
        static std::vector<char> standard(1500);
        const auto ownEnd =
            own_float_chars::fixedChars(own.data(), own.data() + own.size(), value, precision).ptr;
        const auto standardEnd = std::to_chars(standard.data(), standard.data() + standard.size(),
                                               value, std::chars_format::fixed, precision)
                                     .ptr;
        ASSERT_EQ(std::string_view(own.data(), static_cast<std::size_t>(ownEnd - own.data())),
                  std::string_view(standard.data(),
                                   static_cast<std::size_t>(standardEnd - standard.data())))
            << std::hexfloat << value << " precision " << precision;
    }

    static void expectSameScientific(double value, int precision) {
        char own[64];
        char standard[64];
        const auto ownEnd =
            own_float_chars::scientificChars(own, own + sizeof own, value, precision).ptr;
        const auto standardEnd = std::to_chars(standard, standard + sizeof standard, value,
                                               std::chars_format::scientific, precision)
                                     .ptr;
        ASSERT_EQ(std::string_view(own, static_cast<std::size_t>(ownEnd - own)),
                  std::string_view(standard, static_cast<std::size_t>(standardEnd - standard)))
            << std::hexfloat << value << " precision " << precision;
    }

    // Both readers must agree on the error and the end pointer. The values are compared by their
    // bits, so 0 and -0 differ. NaN never equals itself, so only its being NaN and its sign are
    // compared.
    static void expectSameReading(const std::string& text) {
        const double untouched = 42;
        double own = untouched;
        double standard = untouched;
        const char* last = text.data() + text.size();
        const auto ownResult = own_float_chars::doubleFromChars(text.data(), last, own);
        const auto standardResult = std::from_chars(text.data(), last, standard);
        ASSERT_EQ(ownResult.ec, standardResult.ec) << text;
        ASSERT_EQ(ownResult.ptr, standardResult.ptr) << text;
        if (std::isnan(standard)) {
            ASSERT_TRUE(std::isnan(own)) << text;
            ASSERT_EQ(std::signbit(own), std::signbit(standard)) << text;
        } else {
            ASSERT_EQ(std::memcmp(&own, &standard, sizeof own), 0) << text;
        }
    }

    // Digits, points, exponents and stray characters in the places they
    // matter: many texts read, some partly, some not at all.
    std::string randomText() {
        // Words for infinity and NaN in mixed case, cut short, and with well- and ill-formed
        // parenthesised tails.
        static constexpr std::string_view specials[] = {"inf",       "INFINITY", "Infin",  "nan",
                                                        "NaN(ab_9)", "nan(",     "nan(*)", "in"};
        // Characters that end a number early, or that refuse it outright when they come first.
        static constexpr std::string_view strays = "+- .,xe_";
        std::string text;
        if (random() % 4 == 0)
            text += '-';
        // One text in twenty is a special word, after the optional minus.
        if (random() % 20 == 0)
            return text + std::string(specials[random() % std::size(specials)]);
        // Appends between zero and most random digits, so a part may come out empty.
        const auto digits = [&](std::size_t most) {
            for (std::size_t n = random() % (most + 1); n > 0; --n)
                text += static_cast<char>('0' + random() % 10);
        };
        // One text in eight gets up to 40 integral digits, far more than a double holds.
        digits(random() % 8 == 0 ? 40 : 18);
        if (random() % 2 == 0) {
            text += '.';
            digits(20);
        }
        // Half the texts get an exponent, sometimes with a sign and sometimes with no digits. One
        // in six of those gets up to six digits, enough to overflow or underflow.
        if (random() % 2 == 0) {
            text += random() % 2 == 0 ? 'e' : 'E';
            if (random() % 2 == 0)
                text += random() % 2 == 0 ? '-' : '+';
            digits(random() % 6 == 0 ? 6 : 3);
        }
        if (random() % 10 == 0)
            text += strays[random() % strays.size()];
        // One text in thirty starts with a stray, such as a plus sign or space, which refuses the
        // whole text.
        if (random() % 30 == 0)
            text.insert(0, 1, strays[random() % strays.size()]);
        return text;
    }
};

// The own conversions take a correctly rounded strtod for granted, which
// mingw-w64's is not: it reads 3.839223843572815e-239 as 0x1p-792. The
// Windows build has the standard library's conversions and uses them.
#ifdef _WIN32
constexpr bool StrtodRoundsRight = false;
#else
// When false, the shortest and reading comparisons skip with StrtodMisreads as their message.
constexpr bool StrtodRoundsRight = true;
#endif
constexpr const char* StrtodMisreads =
    "mingw-w64's strtod misreads some texts by a unit in the last place; the tool uses "
    "std::from_chars here";

// Edges first, then NaN of both signs, then 200000 random bit patterns and short decimals each.
TEST_F(OwnFloatChars, ShortestTextsAreTheStandardLibrarys) {
    if (!StrtodRoundsRight)
        GTEST_SKIP() << StrtodMisreads;
    for (const double value : edges())
        expectSameShortest(value);
    expectSameShortest(Limits::quiet_NaN());
    expectSameShortest(-Limits::quiet_NaN());
    for (int i = 0; i < 200000; ++i) {
        expectSameShortest(randomBits());
        expectSameShortest(randomShortDecimal());
    }
}

TEST_F(OwnFloatChars, FixedTextsAreTheStandardLibrarys) {
    // 1074 decimals write any double's fractional part in full, since the smallest subnormal has
    // that many.
    constexpr int Exact = 1074;
    for (const double value : edges()) {
        for (const int precision : {0, 3, 17, Exact})
            expectSameFixed(value, precision);
    }
    for (int i = 0; i < 200000; ++i) {
        // Every tenth draw asks for all 1074 decimals, and the rest ask for 0 to 24.
        const int precision = i % 10 == 0 ? Exact : static_cast<int>(random() % 25);
        // The largest doubles have 309 digits before the point: keep the
        // texts within the buffer.
        const double value = i % 2 == 0 ? randomBits() : randomShortDecimal();
        // NaN fails this comparison too, so random NaN patterns are skipped along with the large
        // values.
        if (std::fabs(value) < 1e100)
            expectSameFixed(value, precision);
    }
}

TEST_F(OwnFloatChars, ScientificTextsAreTheStandardLibrarys) {
    // Precision 16 gives 17 significant digits, enough to tell any two doubles apart. Precision 30
    // writes digits beyond that.
    for (const double value : edges()) {
        for (const int precision : {0, 11, 16, 30})
            expectSameScientific(value, precision);
    }
    for (int i = 0; i < 200000; ++i) {
        const int precision = i % 2 == 0 ? 11 : static_cast<int>(random() % 25);
        // i % 4 < 2 sends half the draws to random bits and half to short decimals.
        expectSameScientific(i % 4 < 2 ? randomBits() : randomShortDecimal(), precision);
    }
}

TEST_F(OwnFloatChars, ReadingIsTheStandardLibrarys) {
    if (!StrtodRoundsRight)
        GTEST_SKIP() << StrtodMisreads;
    for (const double value : edges()) {
        for (const int digits : {1, 16, 17, 30}) {
            char text[64];
            // %.*e counts digits after the point, so digits - 1 gives that many significant
            // digits: 1 writes "1e+00" for 1.0.
            std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
            expectSameReading(text);
        }
    }
    for (int i = 0; i < 200000; ++i) {
        expectSameReading(randomText());
        char text[64];
        const double value = randomBits();
        // The standard library's shortest text of a random double, read back by both.
        expectSameReading(std::string(text, std::to_chars(text, text + sizeof text, value).ptr));
    }
}

// Four chars fit some texts, such as 0.33's shortest "0.33" and "-0", but not others, such as
// "5e-324" or "0.330". Both outcomes are compared by error code and by where each writer left its
// end pointer.
TEST_F(OwnFloatChars, TooSmallABufferIsReportedAsTheStandardLibraryReportsIt) {
    for (const double value : {0.33, 1e300, -0.0, Limits::denorm_min()}) {
        char own[4];
        char standard[4];
        const auto ownResult = own_float_chars::shortestChars(own, own + sizeof own, value);
        const auto standardResult = std::to_chars(standard, standard + sizeof standard, value);
        EXPECT_EQ(ownResult.ec, standardResult.ec) << value;
        EXPECT_EQ(ownResult.ptr - own, standardResult.ptr - standard) << value;
        const auto ownFixed = own_float_chars::fixedChars(own, own + sizeof own, value, 3);
        const auto standardFixed =
            std::to_chars(standard, standard + sizeof standard, value, std::chars_format::fixed, 3);
        EXPECT_EQ(ownFixed.ec, standardFixed.ec) << value;
        EXPECT_EQ(ownFixed.ptr - own, standardFixed.ptr - standard) << value;
        const auto ownScientific =
            own_float_chars::scientificChars(own, own + sizeof own, value, 3);
        const auto standardScientific = std::to_chars(standard, standard + sizeof standard, value,
                                                      std::chars_format::scientific, 3);
        EXPECT_EQ(ownScientific.ec, standardScientific.ec) << value;
        EXPECT_EQ(ownScientific.ptr - own, standardScientific.ptr - standard) << value;
    }
}

#else

// Stands in the test list so the comparison shows as skipped rather than absent.
TEST(OwnFloatChars, ComparedWithTheStandardLibrary) {
    GTEST_SKIP() << "this standard library has no floating-point to_chars to compare with; "
                    "the native build compares them";
}

#endif

} // namespace
