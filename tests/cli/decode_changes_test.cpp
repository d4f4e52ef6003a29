// decode --changes: what a datagram changed, with the value before, and the
// bits that no setting holds counted as a change.
#include "tool_run.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct ChangeCase {
    const char* name;
    std::vector<std::string> datagrams;
    std::string lastBlock; // what --changes prints for the last datagram
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class ChangesOfADatagram : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChangesOfADatagram, PrintsTheLastDatagramsChanges) {
    std::vector<std::string> args{"decode", "--changes"};
    args.insert(args.end(), GetParam().datagrams.begin(), GetParam().datagrams.end());
    const ToolRun run = runTool(args);
    EXPECT_EQ(run.status, 0) << run.err;
    // Takes the text after the last blank line, which is the last datagram's block, so every case
    // needs at least two datagrams.
    EXPECT_EQ(run.out.substr(run.out.rfind("\n\n") + 2), GetParam().lastBlock);
}

// A change shows the earlier value, with # and the list index for list settings. Bits that no
// setting holds are compared as a hex mask, and DRVCTRL's extra bits add the coil-current note.
// Repeating a word reports that no setting changed.
INSTANTIATE_TEST_SUITE_P(
    Datagrams, ChangesOfADatagram,
    testing::Values(ChangeCase{"Setting_with_its_previous_value",
                               {"080180", "080185"},
                               "080185: CHOPCONF\n"
                               "  TOFF    EditChopConfTOff           0 -> 5  code:5\n"},
                    ChangeCase{"List_setting_with_its_previous_index",
                               {"000008", "000004"},
                               "000004: DRVCTRL\n"
                               "  MRES    CbDrvCtrlMRes              #0 -> #4  code:4    \"16\"\n"},
                    ChangeCase{"Bit_no_setting_holds_in_SGCSCONF",
                               {"0C0014", "0C0094"},
                               "0C0094: SGCSCONF\n"
                               "  Bits no setting holds: 000000 -> 000080\n"},
                    ChangeCase{"Bit_no_setting_holds_in_DRVCONF",
                               {"0E0000", "0E0001"},
                               "0E0001: DRVCONF\n"
                               "  Bits no setting holds: 000000 -> 000001\n"},
                    ChangeCase{"Bit_of_the_coil_current_form_in_DRVCTRL",
                               {"000008", "000408"},
                               "000408: DRVCTRL\n"
                               "  Bits no setting holds: 000000 -> 000400\n"
                               "  This can also be coil current data.\n"},
                    ChangeCase{"Repeated_word",
                               {"0C0094", "0C0094"},
                               "0C0094: SGCSCONF\n  No setting changed.\n"}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST(ChangesOfADatagramJson, GivesThePreviousBesideTheValueAndTheBitsNoSettingHolds) {
    const ToolRun run =
        runTool({"decode", "--changes", "--json", "080180", "080185", "0C0014", "0C0094"});
    std::vector<nlohmann::json> objects;
    // Splits the output on newlines and parses each line as one object; text after the last
    // newline would be left out.
    for (std::size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos;
         start = end + 1)
        objects.push_back(nlohmann::json::parse(run.out.substr(start, end - start)));
    ASSERT_EQ(objects.size(), 4u) << run.out;
    // The first CHOPCONF has nothing before it, so its settings carry no previous value.
    EXPECT_FALSE(objects[0]["settings"]["TOFF"].contains("previous"));
    EXPECT_EQ(objects[1]["settings"],
              nlohmann::json::parse(
                  R"({"TOFF":{"control":"EditChopConfTOff","value":5,"previous":0,"code":5}})"));
    // 0C0094 changed no setting, so its settings object is empty. Its stray bit 000080 still
    // appears under bitsOfNoSetting with the earlier 000000. A word whose stray bits did not
    // change has no such key, as objects[1] shows.
    EXPECT_EQ(objects[3]["settings"], nlohmann::json::object());
    EXPECT_EQ(objects[3]["bitsOfNoSetting"],
              nlohmann::json::parse(R"({"value":"000080","previous":"000000"})"));
    EXPECT_FALSE(objects[1].contains("bitsOfNoSetting"));
}

} // namespace
