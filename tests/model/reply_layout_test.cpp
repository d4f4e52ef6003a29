/*
 * Pins the reply layout tables: the eight status flags in bits 7..0, the fields each RDSEL value
 * reads out of a 20-bit reply, the DRVCONF rows the reply depends on, and the coil current fields.
 * readoutOf picks a selection's caption and fields, and readoutValue extracts one field;
 * readoutValues combines the two into a map from field name to value.
 */
#include "model/reply_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace travix;

namespace {

TEST(ReplyFlags, AreTheEightStatusBitsFromSgToStst) {
    const std::vector<std::pair<std::string_view, int>> expected{
        {"SG", 0},   {"OT", 1},  {"OTPW", 2}, {"S2GA", 3},
        {"S2GB", 4}, {"OLA", 5}, {"OLB", 6},  {"STST", 7},
    };
    std::vector<std::pair<std::string_view, int>> actual;
    for (const ReplyFlag& flag : replyFlags()) {
        actual.emplace_back(flag.name, flag.bit);
        EXPECT_FALSE(flag.description.empty()) << flag.name;
    }
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(replyFlags()[1].description, "overtemperature shutdown");
}

using Values = std::map<std::string_view, int>;

Values readoutValues(int rdsel, ReplyWord reply) {
    Values values;
    for (const ReadoutField& field : readoutOf(rdsel).fields)
        values[field.name] = readoutValue(field, reply);
    return values;
}

struct ReadoutCase {
    const char* name;
    int rdsel;
    ReplyWord reply;
    std::string_view caption;
    Values values;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const ReadoutCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadsReply : public testing::TestWithParam<ReadoutCase> {};

// Under RDSEL 0, MSTEP is bits 19..10, so 0xFFF803FF, where only bit 19 of those is set, reads
// 512. Under RDSEL 2, SG keeps bits 19..15 in place as bits 9..5 of a 10-bit value and SE is bits
// 14..10, so an all-ones reply gives SG 992 and SE 31.
TEST_P(ReadsReply, GivesTheFieldsTheSelectionHolds) {
    const ReadoutCase& c = GetParam();
    EXPECT_EQ(readoutOf(c.rdsel).rdsel, c.rdsel);
    EXPECT_EQ(readoutOf(c.rdsel).caption, c.caption);
    EXPECT_EQ(readoutValues(c.rdsel, c.reply), c.values);
}

// Bits 9..0 set in every reply: the flags and reserved bits never reach a
// readout; bits 31..20 set in some: they are no part of a reply.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReadsReply,
    testing::Values(
        ReadoutCase{"Rdsel_0_microstep_1023", 0, 0xFFFFF, "Microstep position", {{"MSTEP", 1023}}},
        ReadoutCase{"Rdsel_0_microstep_polarity_bit_alone",
                    0,
                    0xFFF803FF,
                    "Microstep position",
                    {{"MSTEP", 512}}},
        ReadoutCase{"Rdsel_0_microstep_0", 0, 0x003FF, "Microstep position", {{"MSTEP", 0}}},
        ReadoutCase{"Rdsel_1_loadprobe_1", 1, 0x007FF, "loadProbe level (10 bit)", {{"SG", 1}}},
        ReadoutCase{"Rdsel_1_loadprobe_1023_ignores_high_bits",
                    1,
                    0xFFFFFFFF,
                    "loadProbe level (10 bit)",
                    {{"SG", 1023}}},
        ReadoutCase{"Rdsel_2_loadprobe_bits_9_to_5_in_place_and_ampTrim",
                    2,
                    (0x15u << 15) | (0x0Au << 10) | 0x3FF,
                    "loadProbe and ampTrim level",
                    {{"SG", 0x15 << 5}, {"SE", 10}}},
        ReadoutCase{"Rdsel_2_largest_values",
                    2,
                    0xFFFFF,
                    "loadProbe and ampTrim level",
                    {{"SG", 992}, {"SE", 31}}},
        ReadoutCase{"Rdsel_3_reserved_holds_nothing", 3, 0xFFFFF, "Reserved", {}}),
    [](const testing::TestParamInfo<ReadoutCase>& info) { return std::string(info.param.name); });

// ReadoutSelections lies past the valid range 0..3, so it is refused just like -1.
TEST(Readouts, OutsideZeroToThreeAreRefused) {
    EXPECT_THROW(readoutOf(-1), std::out_of_range);
    EXPECT_THROW(readoutOf(ReadoutSelections), std::out_of_range);
}

TEST(ReplyDependencies, AreDrvConfsRdselAndSdoffRows) {
    const std::span<const FieldLayout> drvConf = registerLayout(RegisterId::DrvConf);
    // A row belongs to DRVCONF when its address falls inside that register's layout span, so this
    // checks identity, not equal contents.
    const auto isRow = [&](const FieldLayout& layout) {
        return &layout >= drvConf.data() && &layout < drvConf.data() + drvConf.size();
    };
    EXPECT_TRUE(isRow(readoutSelectLayout()));
    EXPECT_EQ(readoutSelectLayout().setting.field, "RDSEL");
    EXPECT_TRUE(isRow(stepDirectionOffLayout()));
    EXPECT_EQ(stepDirectionOffLayout().setting.field, "SDOFF");
}

TEST(CoilCurrentLayout, PlacesPhaseAndCurrentOfEachCoil) {
    struct Row {
        std::string_view field;
        int wordLsb;
        int width;
        int maximum;
    };
    // PHA sits at bit 17 above CA in bits 16..9, and PHB at bit 8 above CB in bits 7..0; none of
    // these rows has a control name, and all start at zero.
    const std::vector<Row> expected{
        {"PHA", 17, 1, 1}, {"CA", 9, 8, 255}, {"PHB", 8, 1, 1}, {"CB", 0, 8, 255}};
    const std::span<const FieldLayout> layout = coilCurrentLayout();
    ASSERT_EQ(layout.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const FieldLayout& row = layout[i];
        EXPECT_EQ(row.setting.field, expected[i].field);
        EXPECT_TRUE(row.setting.control.empty()) << row.setting.field;
        EXPECT_EQ(row.setting.minimum, 0) << row.setting.field;
        EXPECT_EQ(row.setting.maximum, expected[i].maximum) << row.setting.field;
        ASSERT_EQ(row.pieceCount, 1) << row.setting.field;
        EXPECT_EQ(row.pieces[0].wordLsb, expected[i].wordLsb) << row.setting.field;
        EXPECT_EQ(row.pieces[0].width, expected[i].width) << row.setting.field;
    }
}

} // namespace
