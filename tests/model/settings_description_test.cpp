/*
 * Checks that describeSettings turns a decoded register word into one line of NAME=value pairs,
 * with list settings shown through a caption lookup. Each parameterized case decodes its word with
 * decodeWord, takes the DecodedRegister alternative and compares the whole text. formCaption
 * captions only a handful of (field, index) pairs, so the cases cover both a quoted caption and
 * "(no entry)". A last test passes no lookup at all.
 */
#include "model/settings_description.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

using namespace travix;

namespace {

// A few captions of the form's lists; any other entry has none here.
std::optional<std::string> formCaption(const Setting& setting, int index) {
    // Keyed by field name and list index. Being static, the map is built once and shared by every
    // call.
    static const std::map<std::pair<std::string_view, int>, std::string> Captions{
        {{"MRES", 0}, "Fullstep"},   {{"MRES", 8}, "256"},        {{"TBL", 0}, "16 clocks"},
        {{"CHM", 0}, "standard"},    {{"CHM", 1}, "const. Toff"}, {{"HDEC", 0}, "16 clocks"},
        {{"TFD", 15}, "480 clocks"}, {{"SEIMIN", 1}, "1/4 CS"},
    };
    // The lookup uses the setting's field. A miss yields nullopt, which the expected texts render
    // as (no entry).
    const auto found = Captions.find({setting.field, index});
    if (found == Captions.end())
        return std::nullopt;
    return found->second;
}

struct DescriptionCase {
    const char* name;
    RegisterWord word;
    const char* description;
};

// A failing case is labelled by its name rather than by a byte dump of the struct.
void PrintTo(const DescriptionCase& row, std::ostream* out) {
    *out << row.name;
}

class SettingsDescription : public testing::TestWithParam<DescriptionCase> {};

TEST_P(SettingsDescription, ListsTheSettingsAsTheWindowShowsThem) {
    const DescriptionCase& row = GetParam();
    const DecodeResult result = decodeWord(row.word);
    // std::get throws bad_variant_access when decodeWord gives anything but a DecodedRegister, so
    // such a word fails the test instead of being compared.
    EXPECT_EQ(describeSettings(std::get<DecodedRegister>(result), formCaption), row.description);
}

// The last argument names each generated test after its row's name.
INSTANTIATE_TEST_SUITE_P(
    Words, SettingsDescription,
    testing::Values(
        DescriptionCase{"ChecksAndListEntry", 0x00308, "INTPOL=1 DEDGE=1 MRES=\"Fullstep\""},
        DescriptionCase{"ListIndexWithoutEntry", 0x0000F, "INTPOL=0 DEDGE=0 MRES=(no entry)"},
        DescriptionCase{"StandardModeShowsItsOwnSettings", 0x80180,
                        "TBL=\"16 clocks\" CHM=\"standard\" RNDTF=0 TOFF=0 HDEC=\"16 clocks\" "
                        "HEND=0 HSTR=1"},
        DescriptionCase{"ConstantOffTimeShowsItsOwnSettings", 0x85FF0,
                        "TBL=\"16 clocks\" CHM=\"const. Toff\" RNDTF=0 TOFF=0 FDMODE=1 OFFSET=12 "
                        "TFD=\"480 clocks\""},
        DescriptionCase{"NegativeSpinValue", 0xC4000, "SFILT=0 SGT=-64 CS=0"},
        DescriptionCase{"CaptionWithASlash", 0xA8000,
                        "SEIMIN=\"1/4 CS\" SEDN=(no entry) SEMAX=0 SEUP=(no entry) SEMIN=0"}),
    [](const auto& info) { return std::string(info.param.name); });

// A nullptr lookup is accepted, and every list setting then reads (no entry).
TEST(SettingsDescription, WithoutCaptionsListsShowNoEntry) {
    const DecodeResult result = decodeWord(0x00008);
    EXPECT_EQ(describeSettings(std::get<DecodedRegister>(result), nullptr),
              "INTPOL=0 DEDGE=0 MRES=(no entry)");
}

} // namespace
