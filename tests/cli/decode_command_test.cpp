#include "tool_run.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct DecodeStreamCase {
    const char* name;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const DecodeStreamCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeStream : public testing::TestWithParam<DecodeStreamCase> {};

TEST_P(DecodeStream, PrintsEveryGoodLineAndReportsTheBadOnesByNumber) {
    const DecodeStreamCase& c = GetParam();
    const ToolRun run = runTool({"decode"}, c.input);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
}

const std::string Chopconf80180 = "080180: CHOPCONF\n"
                                  "  TBL     CbChopConfTbl                 0  \"16 clocks\"\n"
                                  "  CHM     CbChopConfChm                 0  \"standard\"\n"
                                  "  RNDTF   CheckChopConfRndTf            0\n"
                                  "  TOFF    EditChopConfTOff              0\n"
                                  "  HDEC    CbChopConfHDec                0  \"16 clocks\"\n"
                                  "  HEND    EditChopConfHEnd              0\n"
                                  "  HSTR    EditChopConfHStart            1\n";

const std::string DrvctrlFullstep = "000008: DRVCTRL\n"
                                    "  INTPOL  CheckDrvCtrlIntpol            0\n"
                                    "  DEDGE   CheckDrvCtrlDEdge             0\n"
                                    "  MRES    CbDrvCtrlMRes                 0  \"Fullstep\"\n";

const std::string Drvctrl3FFFF = "03FFFF: DRVCTRL\n"
                                 "  INTPOL  CheckDrvCtrlIntpol            1\n"
                                 "  DEDGE   CheckDrvCtrlDEdge             1\n"
                                 "  MRES    CbDrvCtrlMRes                -7  (no entry)\n"
                                 "  This can also be coil current data.\n";

const std::string Sgcsconf = "0C7F1F: SGCSCONF\n"
                             "  SFILT   CheckSGSConfSFilt             0\n"
                             "  SGT     EditSGSConfSGT               -1\n"
                             "  CS      EditSGSConfCurrentScale      31\n";

const std::string NotADatagram =
    "\" is not a datagram: expected hexadecimal digits, at most FFFFFFFF\n";

INSTANTIATE_TEST_SUITE_P(
    Lines, DecodeStream,
    testing::Values(
        DecodeStreamCase{
            "Registers_with_captions_and_coil_current_note", "80180\n8\n3FFFF\nC7F1F\n",
            Chopconf80180 + "\n" + DrvctrlFullstep + "\n" + Drvctrl3FFFF + "\n" + Sgcsconf, "", 0},
        DecodeStreamCase{"Comments_blank_lines_prefixes_and_white_space_are_skipped",
                         "# captured on SPI\n\n   \n  0x80180  \n0X8 # fullstep\r\n\t3ffff\n",
                         Chopconf80180 + "\n" + DrvctrlFullstep + "\n" + Drvctrl3FFFF, "", 0},
        DecodeStreamCase{"Word_that_selects_no_register_is_said_so", "4FFFF\n7ffff\n",
                         "04FFFF: selects no register\n\n07FFFF: selects no register\n", "", 0},
        DecodeStreamCase{"Malformed_lines_are_numbered_counting_comments_and_blanks",
                         "# header\n8\nxyz\n\n123456789\n0x\n80180\n",
                         DrvctrlFullstep + "\n" + Chopconf80180,
                         "travix-datagram: line 3: \"xyz" + NotADatagram +
                             "travix-datagram: line 5: \"123456789" + NotADatagram +
                             "travix-datagram: line 6: \"0x" + NotADatagram,
                         1},
        DecodeStreamCase{"Datagram_with_inner_space_or_sign_is_malformed", "80 180\n-8\n+8\n", "",
                         "travix-datagram: line 1: \"80 180" + NotADatagram +
                             "travix-datagram: line 2: \"-8" + NotADatagram +
                             "travix-datagram: line 3: \"+8" + NotADatagram,
                         1},
        DecodeStreamCase{"Empty_input_prints_nothing", "", "", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeArguments, DecodesOperandsInsteadOfInputAndNumbersThemOnError) {
    const ToolRun run = runTool({"decode", "0x8", "G", "0C7F1F"}, "80180\n");
    EXPECT_EQ(run.out, DrvctrlFullstep + "\n" + Sgcsconf);
    EXPECT_EQ(run.err, "travix-datagram: argument 2: \"G" + NotADatagram);
    EXPECT_EQ(run.status, 1);
}

TEST(DecodeArguments, FullWidthWordKeepsItsDigitsAndIgnoresBits31To20) {
    const ToolRun run = runTool({"decode", "FFFFFFFF"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "FFFFFFFF: DRVCONF");
    EXPECT_NE(run.out.find("RDSEL   CbDrvConfRdSel                3  \"3  - Reserved\""),
              std::string::npos);
}

TEST(DecodeArguments, UnknownOptionIsAUsageError) {
    const ToolRun run = runTool({"decode", "--xml", "8"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "travix-datagram: unknown option --xml\n");
}

std::vector<nlohmann::json> jsonLines(const std::string& text) {
    std::vector<nlohmann::json> objects;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        objects.push_back(nlohmann::json::parse(line));
    return objects;
}

TEST(DecodeJson, OneObjectPerDatagramWithSettingsByField) {
    const ToolRun run =
        runTool({"decode", "--json"}, "849F5\n# skipped\nbag\n3FFFF\n8\n4FFFF\nE0240\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "travix-datagram: line 3: \"bag" + NotADatagram);
    const std::vector<nlohmann::json> objects = jsonLines(run.out);
    ASSERT_EQ(objects.size(), 5u);

    const nlohmann::json& chopconf = objects[0];
    EXPECT_EQ(chopconf["datagram"], "0849F5");
    EXPECT_EQ(chopconf["word"], 0x849F5);
    EXPECT_EQ(chopconf["register"], "CHOPCONF");
    EXPECT_FALSE(chopconf.contains("coilCurrent"));
    const nlohmann::json& settings = chopconf["settings"];
    EXPECT_EQ(settings.size(), 7u); // constant off-time mode: no HDEC, HEND, HSTR
    EXPECT_EQ(
        settings["CHM"],
        (nlohmann::json{{"control", "CbChopConfChm"}, {"value", 1}, {"caption", "const. Toff"}}));
    EXPECT_EQ(settings["TFD"]["caption"], "15 - 480 clk");
    EXPECT_EQ(settings["OFFSET"],
              (nlohmann::json{{"control", "EditChopConfSineWaveOffset"}, {"value", 0}}));
    EXPECT_EQ(settings["TOFF"]["value"], 5);
    EXPECT_FALSE(settings.contains("HEND"));

    const nlohmann::json& coil = objects[1];
    EXPECT_EQ(coil["settings"]["MRES"]["value"], -7);
    EXPECT_TRUE(coil["settings"]["MRES"]["caption"].is_null());
    EXPECT_EQ(coil["coilCurrent"], true);
    EXPECT_EQ(coil["note"], "This can also be coil current data.");

    EXPECT_EQ(objects[2]["coilCurrent"], false);
    EXPECT_FALSE(objects[2].contains("note"));
    EXPECT_EQ(objects[2]["settings"]["MRES"]["caption"], "Fullstep");

    EXPECT_EQ(objects[3],
              (nlohmann::json{{"datagram", "04FFFF"}, {"word", 0x4FFFF}, {"register", nullptr}}));

    // Captions reach JSON in UTF-8.
    EXPECT_EQ(objects[4]["settings"]["TS2G"]["caption"], "2 - 1.25\u00B5s");
    EXPECT_EQ(objects[4]["settings"]["VSENSE"]["caption"], "165mV");
}

} // namespace
