// Opening a register file: what loads, and the message that says why not or
// asks first.
#include "model/register_file_opening.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace travix;

namespace {

// Serves only as a name in messages; no file at this path is ever read, since openingOf passes the
// text in directly.
constexpr const char* Path = "/home/me/motor.travix";

// least and greatest are the limits of the RSense field; the defaults allow 0 to 1000 ohms.
RegisterFileOpening openingOf(const std::string& text, double least = 0, double greatest = 1000) {
    return registerFileOpening(Path, readRegisterFileText(Path, text), least, greatest);
}

// A file that loads without any message: the words it must give, in register order, and whether it
// sets RSENSE and to what.
struct LoadCase {
    const char* name;
    std::string text;
    std::vector<RegisterWord> words;
    bool setsSenseResistance;
    double senseResistance;
};

TEST(RegisterFileOpening, LoadsTheWordsInRegisterOrderAndRSense) {
    // The first file names SMARTEN before DRVCTRL, yet DRVCTRL comes out first. RSENSE 1000 equals
    // the upper limit and still loads, so the limit is inclusive.
    const LoadCase cases[] = {
        {"two words named out of order, and RSENSE",
         "SMARTEN 0A8202\nDRVCTRL 000008\nRSENSE 0.15\n",
         {0x000008, 0x0A8202},
         true,
         0.15},
        {"one word without RSENSE", "chopconf 0x94557\n", {0x094557}, false, 0},
        {"RSENSE alone, at the upper limit", "RSENSE 1000\n", {}, true, 1000},
    };
    for (const LoadCase& row : cases) {
        const RegisterFileOpening opening = openingOf(row.text);
        EXPECT_EQ(opening.message.kind, MessageKind::None)
            << row.name << ": " << opening.message.text;
        EXPECT_TRUE(opening.loads()) << row.name;
        EXPECT_EQ(opening.words, row.words) << row.name;
        EXPECT_EQ(opening.setsSenseResistance, row.setsSenseResistance) << row.name;
        EXPECT_EQ(opening.senseResistance, row.senseResistance) << row.name;
    }
}

// A refused file, the field limits in force, and the whole expected message.
struct RefusedCase {
    const char* name;
    std::string text;
    double least;
    double greatest;
    std::string message;
};

TEST(RegisterFileOpening, RefusesAFileThatIsNoneOrWhoseRSenseTheFieldCannotHold) {
    // Each message is the file's name, the reason, then "\nNothing was loaded.". The size case is
    // one byte over the 1048576-byte limit and is refused even when handed over as text.
    const RefusedCase cases[] = {
        {"a word of another register", "DRVCONF 080180\n", 0, 1000,
         std::string(Path) +
             ", line 1: \"080180\" selects CHOPCONF, not DRVCONF\nNothing was loaded."},
        {"RSENSE above the limits", "DRVCTRL 5\nRSENSE 1000.5\n", 0, 1000,
         std::string(Path) + ": RSENSE 1000.5 lies outside the range of RSense, 0 to 1000 "
                             "ohms.\nNothing was loaded."},
        {"RSENSE above the field's own limits", "DRVCTRL 000008\nRSENSE 200\n", 0, 100,
         std::string(Path) + ": RSENSE 200 lies outside the range of RSense, 0 to 100 "
                             "ohms.\nNothing was loaded."},
        {"above the size limit", std::string(RegisterFileSizeLimit + 1, '#'), 0, 1000,
         std::string(Path) + ": is 1048577 bytes; a register file is at most 1048576 bytes "
                             "(1 MiB)\nNothing was loaded."},
    };
    // A refusal is an error that does not ask, and it sets neither words nor RSENSE.
    for (const RefusedCase& row : cases) {
        const RegisterFileOpening opening = openingOf(row.text, row.least, row.greatest);
        EXPECT_FALSE(opening.loads()) << row.name;
        EXPECT_EQ(opening.message.kind, MessageKind::Error) << row.name;
        EXPECT_EQ(opening.message.caption, "Error") << row.name;
        EXPECT_FALSE(opening.message.asks) << row.name;
        EXPECT_EQ(opening.message.text, row.message) << row.name;
        EXPECT_TRUE(opening.words.empty()) << row.name;
        EXPECT_FALSE(opening.setsSenseResistance) << row.name;
    }
}

TEST(RegisterFileOpening, EqualLimitsOfTheFieldAreNone) {
    // Limits of 0 to 0 impose no range, so RSENSE 200 loads although it lies above both.
    const RegisterFileOpening opening = openingOf("DRVCTRL 000008\nRSENSE 200\n", 0, 0);
    EXPECT_TRUE(opening.loads());
    EXPECT_EQ(opening.senseResistance, 200);
}

TEST(RegisterFileOpening, AsksBeforeLoadingWordsThatThePagesShowOtherwise) {
    // Of the three words, only DRVCTRL and CHOPCONF change on the page; SMARTEN 0A8202 shows as it
    // is and goes unmentioned.
    const RegisterFileOpening opening =
        openingOf("DRVCTRL 3FFFF\nSMARTEN 0A8202\nCHOPCONF FFF80180\nRSENSE 0.22\n");
    EXPECT_TRUE(opening.loads()) << "once the user goes on";
    EXPECT_EQ(opening.message.kind, MessageKind::Warning);
    EXPECT_EQ(opening.message.caption, "Warning");
    EXPECT_TRUE(opening.message.asks);
    // The warning lists the changed words in register order, each written with at least six digits
    // (3FFFF as 03FFFF), and asks before loading.
    EXPECT_EQ(opening.message.text,
              std::string(Path) +
                  " holds words that the pages cannot show as they are:\n"
                  "DRVCTRL 03FFFF shows as 000309. This can also be coil current data.\n"
                  "CHOPCONF FFF80180 shows as 080180.\n"
                  "Load the file anyway?");
    // Going on loads the words unchanged, not as the pages would show them.
    EXPECT_EQ(opening.words, (std::vector<RegisterWord>{0x03FFFF, 0xFFF80180, 0x0A8202}))
        << "the words as the file has them";
    EXPECT_EQ(opening.senseResistance, 0.22);
}

TEST(RegisterFileOpening, AReadersRefusalNamesTheFileAsItWasRead) {
    // The reader's refusal already names the file, here under another path than Path. Its text is
    // passed on with only "Nothing was loaded." appended.
    const RegisterFileOpening opening = registerFileOpening(
        Path, RegisterFileRefusal{"C:\\motor.travix: is a folder, not a register file"}, 0, 1000);
    EXPECT_EQ(opening.message.text,
              "C:\\motor.travix: is a folder, not a register file\nNothing was loaded.");
}

} // namespace
