/*
 * Tests decodeDatagram and parseHexDatagram. decodeDatagram turns hex text into a DecodedRegister
 * with one assignment per setting in effect for that word, a NoRegister for selectors of no
 * register, or a ParseFailure. parseHexDatagram reads text into a 32-bit value or nullopt. Table
 * cases fix the values read from sample words, and other tests check assignment order and the
 * rejection of anything but hex digits up to 32 bits, with leading zeros of any length allowed.
 * Exhaustive tests compare the parser with a digit-by-digit reference at every byte and position,
 * and round-trip every word each register can compose through decoding and composeWord.
 */
#include "model/datagram_decoding.h"

#include "settings_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace travix;

namespace {

using Values = std::map<std::string_view, int>;

// Keys the values by the setting's control name, so the map compares regardless of order; order is
// checked on its own in AssignmentsFollowThePageOrder.
Values assignedValues(const DecodedRegister& decoded) {
    Values values;
    for (const Assignment& a : decoded.assignments)
        values[a.layout->setting.control] = a.value;
    return values;
}

struct DecodeCase {
    const char* name;
    const char* text;
    RegisterId id;
    Values values;
    bool coilCurrent;
};

class DecodesToRegister : public testing::TestWithParam<DecodeCase> {};

// Every row must decode to a register; a NoRegister or ParseFailure fails at the ASSERT before any
// field is read.
TEST_P(DecodesToRegister, AssignsEverySettingOfThePage) {
    const DecodeCase& c = GetParam();
    const DecodeResult result = decodeDatagram(c.text);
    const auto* decoded = std::get_if<DecodedRegister>(&result);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->id, c.id);
    EXPECT_EQ(assignedValues(*decoded), c.values);
    EXPECT_EQ(decoded->maybeCoilCurrent, c.coilCurrent);
}

// Resolution reads as 8 minus the code in bits 3..0: "8" gives 0, "00010" and "4000" leave code 0
// and give 8, and "3FFFF" gives 8 - 15 = -7. SGT reads as a signed seven-bit field, so 0x7F in
// C7F1F is -1 and 0x40 in C4000 is -64. Lower-case "abf6f" is read like upper case.
INSTANTIATE_TEST_SUITE_P(
    Datagrams, DecodesToRegister,
    testing::Values(
        DecodeCase{"Text_8_is_DRVCTRL_fullstep",
                   "8",
                   RegisterId::DrvCtrl,
                   {{"CheckDrvCtrlIntpol", 0}, {"CheckDrvCtrlDEdge", 0}, {"CbDrvCtrlMRes", 0}},
                   false},
        DecodeCase{"Text_3FFFF_is_DRVCTRL_without_resolution_and_coil_current",
                   "3FFFF",
                   RegisterId::DrvCtrl,
                   {{"CheckDrvCtrlIntpol", 1}, {"CheckDrvCtrlDEdge", 1}, {"CbDrvCtrlMRes", -7}},
                   true},
        DecodeCase{"Text_4000_may_be_coil_current",
                   "4000",
                   RegisterId::DrvCtrl,
                   {{"CheckDrvCtrlIntpol", 0}, {"CheckDrvCtrlDEdge", 0}, {"CbDrvCtrlMRes", 8}},
                   true},
        DecodeCase{"Text_00010_sets_bit_4_which_may_be_coil_current",
                   "00010",
                   RegisterId::DrvCtrl,
                   {{"CheckDrvCtrlIntpol", 0}, {"CheckDrvCtrlDEdge", 0}, {"CbDrvCtrlMRes", 8}},
                   true},
        DecodeCase{"Text_80180_is_CHOPCONF_standard_mode",
                   "80180",
                   RegisterId::ChopConf,
                   {{"CbChopConfTbl", 0},
                    {"CbChopConfChm", 0},
                    {"CheckChopConfRndTf", 0},
                    {"EditChopConfTOff", 0},
                    {"CbChopConfHDec", 0},
                    {"EditChopConfHEnd", 0},
                    {"EditChopConfHStart", 1}},
                   false},
        DecodeCase{"Text_849F5_is_CHOPCONF_constant_off_time",
                   "849F5",
                   RegisterId::ChopConf,
                   {{"CbChopConfTbl", 0},
                    {"CbChopConfChm", 1},
                    {"CheckChopConfRndTf", 0},
                    {"EditChopConfTOff", 5},
                    {"CheckChopConfFDMode", 0},
                    {"EditChopConfSineWaveOffset", 0},
                    {"CbChopConfFastDecayTime", 15}},
                   false},
        DecodeCase{"Text_ABF6F_is_SMARTEN",
                   "abf6f",
                   RegisterId::SmartEn,
                   {{"CbSmartEnSEIMin", 1},
                    {"CbSmartEnSEDN", 1},
                    {"EditSmartEnSEMax", 15},
                    {"CbSmartEnSEUP", 3},
                    {"EditSmartEnSEMin", 15}},
                   false},
        DecodeCase{
            "Text_C7F1F_is_SGCSCONF_SGT_minus_1",
            "C7F1F",
            RegisterId::SgcsConf,
            {{"CheckSGSConfSFilt", 0}, {"EditSGSConfSGT", -1}, {"EditSGSConfCurrentScale", 31}},
            false},
        DecodeCase{
            "Text_C4000_is_SGCSCONF_SGT_minus_64",
            "C4000",
            RegisterId::SgcsConf,
            {{"CheckSGSConfSFilt", 0}, {"EditSGSConfSGT", -64}, {"EditSGSConfCurrentScale", 0}},
            false},
        DecodeCase{"Text_FFFFFFFF_is_DRVCONF_at_its_largest",
                   "FFFFFFFF",
                   RegisterId::DrvConf,
                   {{"CheckDrvConfTestMode", 1},
                    {"CbDrvConfSLPH", 3},
                    {"CbDrvConfSLPL", 3},
                    {"CheckDrvConfDisS2G", 1},
                    {"CbDrvConfTS2G", 3},
                    {"CheckDrvConfSDOff", 1},
                    {"CbDrvConfVSense", 1},
                    {"CbDrvConfRdSel", 3}},
                   false},
        DecodeCase{"Leading_zeros_are_allowed",
                   "000000000E0000",
                   RegisterId::DrvConf,
                   {{"CheckDrvConfTestMode", 0},
                    {"CbDrvConfSLPH", 0},
                    {"CbDrvConfSLPL", 0},
                    {"CheckDrvConfDisS2G", 0},
                    {"CbDrvConfTS2G", 0},
                    {"CheckDrvConfSDOff", 0},
                    {"CbDrvConfVSense", 0},
                    {"CbDrvConfRdSel", 0}},
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// The order must be the page's, which the sorted map in the table test cannot see.
TEST(DecodeDatagram, AssignmentsFollowThePageOrder) {
    const auto decoded = std::get<DecodedRegister>(decodeDatagram("849F5"));
    const char* order[] = {"CbChopConfTbl",          "CbChopConfChm",
                           "CheckChopConfRndTf",     "EditChopConfTOff",
                           "CheckChopConfFDMode",    "EditChopConfSineWaveOffset",
                           "CbChopConfFastDecayTime"};
    ASSERT_EQ(decoded.assignments.size(), std::size(order));
    for (std::size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(decoded.assignments[i].layout->setting.control, order[i]);
}

// After bits above 19 are dropped, each text has 01 in bits 19..18; FFF5FFFF, for example, leaves
// 5FFFF. None of these names a register.
TEST(DecodeDatagram, SelectorsOfNoRegisterAssignNothing) {
    for (const char* text : {"4FFFF", "7FFFF", "40000", "60000", "FFF5FFFF"}) {
        const DecodeResult result = decodeDatagram(text);
        EXPECT_TRUE(std::holds_alternative<NoRegister>(result)) << text;
    }
}

struct BadText {
    const char* name;
    std::string text;
};

TEST(DecodeDatagram, AnythingButHexDigitsUpTo32BitsIsAParseFailure) {
    // Only ASCII hex digits count: any kind of space, a prefix, a sign, and digits or marks
    // outside ASCII all fail. The NUL case is built with length 3 so that the NUL stays inside the
    // text instead of ending it.
    const BadText cases[] = {
        {"empty", ""},
        {"nine significant digits", "100000000"},
        {"value above 32 bits after leading zeros", "0000FFFFFFFFF"},
        {"leading space", " 8"},
        {"trailing space", "8 "},
        {"tab inside", "8\t0"},
        {"newline", "8\n"},
        {"0x prefix", "0x1F"},
        {"dollar prefix", "$1F"},
        {"plus sign", "+8"},
        {"minus sign", "-8"},
        {"letter beyond F", "8G"},
        {"embedded NUL", std::string("8\0"
                                     "0",
                                     3)},
        {"e acute", "8\xC3\xA9"},
        {"fullwidth digit one", "\xEF\xBC\x91"},
        {"Arabic-Indic digit one", "\xD9\xA1"},
        {"emoji", "\xF0\x9F\x98\x80"},
        {"right-to-left mark", "\xE2\x80\x8F"
                               "80180"},
        {"a megabyte of digits", std::string(1 << 20, '1')},
        {"a lone high byte", "\xFF"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(std::holds_alternative<ParseFailure>(decodeDatagram(c.text))) << c.name;
}

// Leading zeros do not count toward the 32-bit limit: a megabyte of them before "8" still gives 8,
// while a megabyte of '1's fails.
TEST(DecodeDatagram, AMegabyteOfZerosStillParses) {
    EXPECT_EQ(parseHexDatagram(std::string(1 << 20, '0') + "8"), 8u);
}

struct ParsedText {
    const char* name;
    const char* text;
    std::optional<std::uint32_t> value;
};

// Lengths at the edges of the eight-digit blocks the parser reads.
TEST(ParseHexDatagram, TextsAtTheBlockEdges) {
    // "00000000189ABCDEF" fails because 0x189ABCDEF needs 33 bits. A letter or space among the
    // leading zeros fails even though the rest would fit.
    const ParsedText cases[] = {
        {"one digit", "f", 0xF},
        {"three digits", "1aB", 0x1AB},
        {"four digits", "C4e0", 0xC4E0},
        {"seven digits", "0abcdef", 0xABCDEF},
        {"eight digits", "FFFFFFFF", 0xFFFFFFFF},
        {"eight zeros", "00000000", 0},
        {"nine digits after one zero", "0fedcba98", 0xFEDCBA98},
        {"nine zeros", "000000000", 0},
        {"sixteen digits after eight zeros", "0000000089ABCDEF", 0x89ABCDEF},
        {"seventeen digits after nine zeros", "00000000089abcdef", 0x89ABCDEF},
        {"seventeen digits after eight zeros", "00000000189ABCDEF", std::nullopt},
        {"sixteen digits, the first not a zero", "1000000000000000", std::nullopt},
        {"a letter among the leading zeros", "0000x00000000008", std::nullopt},
        {"a space among the leading zeros", "0000000 000000008", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseHexDatagram(c.text), c.value) << c.name;
}

// One digit at a time, as the rule reads: hex digits of either case, a value
// of at most 0xFFFFFFFF, any number of leading zeros.
std::optional<std::uint32_t> parsedDigitByDigit(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    // The value is kept in 64 bits so that the check below sees it pass 0xFFFFFFFF before any
    // wrap. Checking after every digit keeps at most 0xFFFFFFFF * 16 + 15 in hand. Leading zeros
    // leave it at 0, so any number of them passes.
    std::uint64_t value = 0;
    for (char c : text) {
        // Cast through unsigned char so that bytes above 0x7F compare as 128..255, not as negative
        // values.
        const auto byte = static_cast<unsigned char>(c);
        int digit = -1;
        if (byte >= '0' && byte <= '9')
            digit = byte - '0';
        else if (byte >= 'A' && byte <= 'F')
            digit = byte - 'A' + 10;
        else if (byte >= 'a' && byte <= 'f')
            digit = byte - 'a' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFF)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// Every byte value at every position of texts of 1 to 26 bytes, on a run of
// zeros and on zeros before mixed digits. Each text sits in a heap block of
// exactly its length, so that the sanitizer build reports any read beyond it.
TEST(ParseHexDatagram, EveryByteAtEveryPositionAgreesWithDigitByDigit) {
    const std::string_view mixedDigits = "F1e2D3c4";
    for (std::size_t length = 1; length <= 26; ++length) {
        // mixed is at most eight. Short lengths take the last `length` characters of "F1e2D3c4"
        // (length 3 gives "3c4"), and longer ones pad zeros in front (length 10 gives
        // "00F1e2D3c4"). The 8 in substr is mixedDigits.size().
        const std::size_t mixed = std::min(length, mixedDigits.size());
        const std::string zeros(length, '0');
        const std::string zerosThenMixed =
            std::string(length - mixed, '0') + std::string(mixedDigits.substr(8 - mixed));
        for (const std::string& base : {zeros, zerosThenMixed}) {
            for (std::size_t position = 0; position < length; ++position) {
                // A vector with no terminator, viewed at exactly `length`, so that any read past
                // the text goes beyond the heap block.
                std::vector<char> text(base.begin(), base.end());
                for (int byte = 0; byte < 256; ++byte) {
                    text[position] = static_cast<char>(byte);
                    const std::string_view view(text.data(), length);
                    // ASSERT stops at the first disagreement. Over lengths 1 to 26, the loops make
                    // 351 × 2 × 256 = 179712 comparisons.
                    ASSERT_EQ(parseHexDatagram(view), parsedDigitByDigit(view))
                        << "base " << base << ", byte " << byte << " at " << position;
                }
            }
        }
    }
}

// Every word each register can compose: decoding its hex text assigns values
// inside their controls' ranges, and composing those values again gives the word.
TEST(DecodeDatagram, EveryComposableWordRoundTrips) {
    for (RegisterId id : AllRegisters) {
        const auto layout = registerLayout(id);
        std::vector<int> values = pageValues(id);
        std::size_t words = 0;
        // Depth-first over the page's fields, trying every value from minimum to maximum of each
        // field in effect for the current chopper mode. Fields not in effect keep their page
        // value. At the last field, the word is composed, decoded, range-checked and composed
        // again. The mode flag after CbChopConfChm is taken from its value (0 means standard), so
        // that field must come before the fields that depend on the mode.
        std::function<void(std::size_t, bool)> enumerate = [&](std::size_t i, bool standard) {
            if (i == layout.size()) {
                const RegisterWord word = composeWord(id, values);
                const auto decoded = std::get<DecodedRegister>(decodeDatagram(hexText(word)));
                ASSERT_EQ(decoded.id, id);
                std::vector<int> again = pageValues(id);
                for (const Assignment& a : decoded.assignments) {
                    ASSERT_GE(a.value, a.layout->setting.minimum) << a.layout->setting.control;
                    ASSERT_LE(a.value, a.layout->setting.maximum) << a.layout->setting.control;
                    // The pointer difference is the field's index in the page, so each decoded
                    // value lands where pageValues put that field's value.
                    again[static_cast<std::size_t>(a.layout - layout.data())] = a.value;
                }
                // Fields the decoding did not assign keep their page value in `again`, just as in
                // `values`, so the recomposed word must match exactly.
                ASSERT_EQ(composeWord(id, again), word) << std::hex << word;
                ++words;
                return;
            }
            const FieldLayout& field = layout[i];
            const bool active =
                field.mode == ChopperMode::Any || (field.mode == ChopperMode::Standard) == standard;
            if (!active)
                return enumerate(i + 1, standard);
            const int initial = values[i];
            for (int v = field.setting.minimum; v <= field.setting.maximum; ++v) {
                values[i] = v;
                enumerate(i + 1, field.setting.control == "CbChopConfChm" ? v == 0 : standard);
            }
            // Restored, so that a branch in the other mode starts again from the page value.
            values[i] = initial;
        };
        enumerate(0, true);
        // At least one word per register, so a layout that enumerates nothing fails.
        EXPECT_GT(words, 0u);
    }
}

// The words whose resolution field holds 9..15 name no list entry; composing
// with no selection gives MRES 9 back.
TEST(DecodeDatagram, ResolutionCodesBeyondFullstepLeaveNoSelection) {
    // Each code from 9 to 15 alone, as a word, decodes to a resolution value of 8 - code, from -1
    // to -7.
    for (std::uint32_t code = 9; code <= 15; ++code) {
        const auto decoded = std::get<DecodedRegister>(decodeWord(code));
        EXPECT_EQ(decoded.assignments[2].value, 8 - static_cast<int>(code));
    }
    // Composing resolution -1 puts code 9 in bits 3..0; the two flags add 0x300, for 0x309.
    EXPECT_EQ(
        composed(RegisterId::DrvCtrl,
                 {{"CheckDrvCtrlIntpol", 1}, {"CheckDrvCtrlDEdge", 1}, {"CbDrvCtrlMRes", -1}}),
        0x00309u);
}

} // namespace
