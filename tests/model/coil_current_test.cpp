/*
 * Checks the coil-current form of a register word. composeCoilCurrent packs the four values PHA,
 * CA, PHB and CB into a word, and CoilCurrentDatagram decodes a word back into one assignment per
 * entry of coilCurrentLayout, in that order. The cases fix where each value's bits sit and show
 * that decoding ignores bits 18 and up. They also show that out-of-range values are cut to their
 * own bits, that a count other than four throws, and that isCoilCurrentSetting tells this form's
 * layouts from every register's.
 */
#include "model/coil_current.h"

#include "model/reply_layout.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace travix;

namespace {

// PHA, CA, PHB, CB.
using CoilValues = std::array<int, 4>;

// Checks that each assignment points at the matching coilCurrentLayout entry, so reordered
// decoding fails here. The loop stops at the shorter of the two sizes, so a wrong count is
// reported rather than read past the array.
CoilValues decodedValues(RegisterWord word) {
    const CoilCurrentDatagram decoded(word);
    CoilValues values{};
    EXPECT_EQ(decoded.assignments.size(), values.size());
    for (std::size_t i = 0; i < decoded.assignments.size() && i < values.size(); ++i) {
        EXPECT_EQ(decoded.assignments[i].layout, &coilCurrentLayout()[i]);
        values[i] = decoded.assignments[i].value;
    }
    return values;
}

struct CoilCase {
    const char* name;
    CoilValues values;
    RegisterWord word;
};

void PrintTo(const CoilCase& c, std::ostream* os) {
    *os << c.name;
}

class CoilCurrentForm : public testing::TestWithParam<CoilCase> {};

TEST_P(CoilCurrentForm, ComposesTheWordAndDecodesItBack) {
    const CoilCase& c = GetParam();
    EXPECT_EQ(composeCoilCurrent(c.values), c.word);
    EXPECT_EQ(decodedValues(c.word), c.values);
}

// The rows fix the bit places: PHA is bit 17, CA bits 16..9, PHB bit 8 and CB bits 7..0. For
// example, CA 248 gives 248 << 9 = 0x1F000, and PHB adds 0x100, for 0x1F100.
INSTANTIATE_TEST_SUITE_P(
    EdgeValues, CoilCurrentForm,
    testing::Values(CoilCase{"All_zero", {0, 0, 0, 0}, 0x00000},
                    CoilCase{"All_largest", {1, 255, 1, 255}, 0x3FFFF},
                    CoilCase{"PHA_alone_is_bit_17", {1, 0, 0, 0}, 0x20000},
                    CoilCase{"CA_248", {0, 248, 1, 0}, 0x1F100},
                    CoilCase{"CA_1_is_bit_9", {0, 1, 0, 0}, 0x00200},
                    CoilCase{"CA_128_is_bit_16", {0, 128, 0, 0}, 0x10000},
                    CoilCase{"PHB_alone_is_bit_8", {0, 0, 1, 0}, 0x00100},
                    CoilCase{"CB_1", {0, 0, 0, 1}, 0x00001},
                    CoilCase{"CB_255_is_bits_7_to_0", {0, 0, 0, 255}, 0x000FF},
                    CoilCase{"Coil_A_full_coil_B_off", {0, 255, 0, 0}, 0x1FE00}),
    [](const testing::TestParamInfo<CoilCase>& info) { return std::string(info.param.name); });

TEST(CoilCurrentForm, DecodingIgnoresTheSelectorAndBitsAbove) {
    EXPECT_EQ(decodedValues(0xFFFC0000u | 0x1F100), (CoilValues{0, 248, 1, 0}));
}

// Each value is cut to its own field: 256 in CA's eight bits is 0, 2 in PHA's one bit is 0, and -1
// in CB's eight bits is 0xFF.
TEST(CoilCurrentForm, ValuesOutsideTheirRangeStayInTheirOwnBits) {
    EXPECT_EQ(composeCoilCurrent(std::array{0, 256, 0, 0}), 0x00000u);
    EXPECT_EQ(composeCoilCurrent(std::array{2, 0, 0, 256}), 0x00000u);
    EXPECT_EQ(composeCoilCurrent(std::array{0, 0, 0, -1}), 0x000FFu);
}

// The coil-current form's settings are told from every register's.
TEST(CoilCurrentForm, ItsSettingsAreToldFromEveryRegistersOwn) {
    // The predicate must hold for every coil-current layout and for no register layout, so the two
    // sets never overlap.
    for (const FieldLayout& layout : coilCurrentLayout())
        EXPECT_TRUE(isCoilCurrentSetting(layout)) << layout.setting.field;
    for (RegisterId id : AllRegisters)
        for (const FieldLayout& layout : registerLayout(id))
            EXPECT_FALSE(isCoilCurrentSetting(layout)) << layout.setting.field;
}

// Three or five values throw invalid_argument; they are not padded or cut.
TEST(CoilCurrentForm, ComposingWantsOneValuePerSetting) {
    EXPECT_THROW(composeCoilCurrent(std::array{0, 0, 0}), std::invalid_argument);
    EXPECT_THROW(composeCoilCurrent(std::array{0, 0, 0, 0, 0}), std::invalid_argument);
}

} // namespace
