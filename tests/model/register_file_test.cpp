#include "model/register_file.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

using namespace travix;

namespace {

// Captions that tell the entry and the list apart: "MRES entry 0".
std::optional<std::string> numberedCaption(const Setting& setting, int index) {
    // An index outside the setting's minimum and maximum gets no caption.
    if (index < setting.minimum || index > setting.maximum)
        return std::nullopt;
    return std::string(setting.field) + " entry " + std::to_string(index);
}

// Builds a file holding just the given words; a register not listed stays absent, and so does
// RSENSE unless it is given.
RegisterFile fileOf(std::initializer_list<std::pair<RegisterId, RegisterWord>> words,
                    std::optional<double> senseResistance = std::nullopt) {
    RegisterFile file;
    for (const auto& [id, word] : words)
        file.word(id) = word;
    file.senseResistance = senseResistance;
    return file;
}

// ---- One line --------------------------------------------------------------

// A file of one line: what the line holds, or why it is refused.
struct LineCase {
    const char* name;
    std::string line;
    RegisterFileParse expected;
};

void PrintTo(const LineCase& row, std::ostream* out) {
    *out << row.name;
}

// Renders a parse for failure output: an error through describe, or a file as its present words in
// AllRegisters order, then RSENSE with std::to_string's six decimals.
std::string shown(const RegisterFileParse& parsed) {
    if (const auto* error = std::get_if<RegisterFileError>(&parsed))
        return "error: " + describe(*error);
    const RegisterFile& file = std::get<RegisterFile>(parsed);
    std::string text;
    for (RegisterId id : AllRegisters)
        if (file.word(id))
            text += std::string(registerInfo(id).name) + ' ' + hexText(*file.word(id)) + ' ';
    if (file.senseResistance)
        text += "RSENSE " + std::to_string(*file.senseResistance);
    return text;
}

// Two parses match when they hold the same alternative. Errors must then have the same line and
// message, and files must be equal by their own ==.
bool sameParse(const RegisterFileParse& a, const RegisterFileParse& b) {
    if (a.index() != b.index())
        return false;
    if (const auto* error = std::get_if<RegisterFileError>(&a)) {
        const auto& other = std::get<RegisterFileError>(b);
        return error->line == other.line && error->message == other.message;
    }
    return std::get<RegisterFile>(a) == std::get<RegisterFile>(b);
}

class RegisterFileLineReading : public testing::TestWithParam<LineCase> {};

TEST_P(RegisterFileLineReading, GivesTheLinesMeaning) {
    const LineCase& row = GetParam();
    const RegisterFileParse parsed = parseRegisterFile(row.line);
    EXPECT_TRUE(sameParse(parsed, row.expected))
        << "read " << shown(parsed) << ", expected " << shown(row.expected);
}

// A line that holds nothing leaves the file empty.
const RegisterFileParse Blank = RegisterFileError{0, "holds no register word and no RSENSE"};

// The tails of the three token errors; each message starts with the offending token in quotes.
const char* const NotAName = " is not a register name: expected DRVCTRL, CHOPCONF, SMARTEN, "
                             "SGCSCONF (or SGSCONF), DRVCONF or RSENSE";
const char* const NotADatagram =
    " is not a datagram: expected hexadecimal digits, at most FFFFFFFF";
const char* const NotAResistance = " is not a resistance: expected ohms, at least 0, with \".\" as "
                                   "decimal separator, such as 0.33";

RegisterFileParse error(const std::string& message) {
    return RegisterFileError{1, message};
}

// Names match in any case, and SGSCONF reads as SGCSCONF. A word may carry 0x or 0X and any number
// of leading zeros, and a '#' after a blank starts a comment. Bits above the datagram are kept, so
// FFF80180 stays whole. RSENSE accepts decimal and exponent forms, and zero.
INSTANTIATE_TEST_SUITE_P(
    Accepted, RegisterFileLineReading,
    testing::Values(
        LineCase{"EmptyLineIsBlank", "", Blank}, LineCase{"SpacesAndTabsAreBlank", " \t  ", Blank},
        LineCase{"HeadingIsAComment", "# Travix register file", Blank},
        LineCase{"IndentedCommentIsBlank", "   #DRVCTRL 000008", Blank},
        LineCase{"CarriageReturnOfAWindowsLineEnd", "\r", Blank},
        LineCase{"RegisterAndWord", "DRVCTRL  000008", fileOf({{RegisterId::DrvCtrl, 0x8}})},
        LineCase{"NameInLowerCase", "chopconf 080180", fileOf({{RegisterId::ChopConf, 0x80180}})},
        LineCase{"NameInMixedCaseAndLowerCaseDigits", "SmartEn 0a0000",
                 fileOf({{RegisterId::SmartEn, 0xA0000}})},
        LineCase{"DisplaySpellingOfSgcsConf", "SGSCONF 0C0000",
                 fileOf({{RegisterId::SgcsConf, 0xC0000}})},
        LineCase{"WordAfter0x", "SGCSCONF 0x0C0000", fileOf({{RegisterId::SgcsConf, 0xC0000}})},
        LineCase{"WordAfter0X", "DRVCONF 0XE0000", fileOf({{RegisterId::DrvConf, 0xE0000}})},
        LineCase{"TabsAroundTheTokens", "\tDRVCONF\t\tEFFFF\t",
                 fileOf({{RegisterId::DrvConf, 0xEFFFF}})},
        LineCase{"CommentAfterTheWord", "DRVCTRL 8  # INTPOL=0 DEDGE=0",
                 fileOf({{RegisterId::DrvCtrl, 0x8}})},
        LineCase{"CommentRightAfterABlank", "DRVCTRL 8 #no space after the mark",
                 fileOf({{RegisterId::DrvCtrl, 0x8}})},
        LineCase{"WindowsLineEnd", "CHOPCONF 080180\r", fileOf({{RegisterId::ChopConf, 0x80180}})},
        LineCase{"LeadingZerosBeyondEightDigits", "DRVCTRL 0000000000008",
                 fileOf({{RegisterId::DrvCtrl, 0x8}})},
        LineCase{"BitsAboveTheDatagramAreKept", "CHOPCONF FFF80180",
                 fileOf({{RegisterId::ChopConf, 0xFFF80180}})},
        LineCase{"DrvCtrlWithBit17", "DRVCTRL 3FFFF", fileOf({{RegisterId::DrvCtrl, 0x3FFFF}})},
        LineCase{"SenseResistance", "RSENSE   0.33", fileOf({}, 0.33)},
        LineCase{"SenseResistanceInLowerCase", "rsense 12.5", fileOf({}, 12.5)},
        LineCase{"SenseResistanceWithExponent", "RSENSE 1e-3", fileOf({}, 0.001)},
        LineCase{"SenseResistanceZero", "RSENSE 0", fileOf({}, 0.0)}),
    [](const auto& info) { return std::string(info.param.name); });

// A word is first checked as a number of at most 32 bits, then for the register its bits select.
// So 1FFFFFFFF fails as a datagram, while 080180 under DRVCONF fails as another register's word. A
// '#' inside a token starts no comment. A resistance must be a finite number of at least 0, with a
// point and no unit. Control characters are escaped in the quoted token, and a token over 40 bytes
// is cut and its full length added.
INSTANTIATE_TEST_SUITE_P(
    Refused, RegisterFileLineReading,
    testing::Values(
        LineCase{"UnknownName", "FOO 8", error(std::string("\"FOO\"") + NotAName)},
        LineCase{"WordWithoutName", "080180", error(std::string("\"080180\"") + NotAName)},
        LineCase{"NameWithoutWord", "DRVCTRL", error("DRVCTRL needs a datagram after its name")},
        LineCase{"NameBeforeAComment", "sgcsconf # 0C0000",
                 error("SGCSCONF needs a datagram after its name")},
        LineCase{"SenseResistanceWithoutValue", "RSENSE",
                 error("RSENSE needs a resistance in ohms after its name")},
        LineCase{"TwoWords", "DRVCTRL 8 9",
                 error("\"9\" follows the value; a line holds one name and one value")},
        LineCase{"CommentMarkInsideTheWord", "CHOPCONF 08B6#6B",
                 error(std::string("\"08B6#6B\"") + NotADatagram)},
        LineCase{"LetterThatIsNoHexDigit", "CHOPCONF 08018G",
                 error(std::string("\"08018G\"") + NotADatagram)},
        LineCase{"OnlyThe0x", "DRVCTRL 0x", error(std::string("\"0x\"") + NotADatagram)},
        LineCase{"SignBeforeTheWord", "DRVCTRL -8", error(std::string("\"-8\"") + NotADatagram)},
        LineCase{"AboveThirtyTwoBits", "DRVCONF 1FFFFFFFF",
                 error(std::string("\"1FFFFFFFF\"") + NotADatagram)},
        LineCase{"WordOfAnotherRegister", "DRVCONF 080180",
                 error("\"080180\" selects CHOPCONF, not DRVCONF")},
        LineCase{"TruncatedWordSelectsDrvCtrl", "CHOPCONF 08",
                 error("\"08\" selects DRVCTRL, not CHOPCONF")},
        LineCase{"WordOfNoRegister", "DRVCTRL 4FFFF",
                 error("\"4FFFF\" selects no register, not DRVCTRL")},
        LineCase{"DecimalComma", "RSENSE 0,33", error(std::string("\"0,33\"") + NotAResistance)},
        LineCase{"NegativeResistance", "RSENSE -1", error(std::string("\"-1\"") + NotAResistance)},
        LineCase{"InfiniteResistance", "RSENSE inf",
                 error(std::string("\"inf\"") + NotAResistance)},
        LineCase{"ResistanceThatIsNoNumber", "RSENSE nan",
                 error(std::string("\"nan\"") + NotAResistance)},
        LineCase{"ResistanceBeyondDouble", "RSENSE 1e999",
                 error(std::string("\"1e999\"") + NotAResistance)},
        LineCase{"ResistanceWithUnit", "RSENSE 0.33R",
                 error(std::string("\"0.33R\"") + NotAResistance)},
        LineCase{"ControlCharactersAreEscaped", "DRVCTRL 8\x1B[2J",
                 error(std::string("\"8\\x1B[2J\"") + NotADatagram)},
        LineCase{"LongTokenIsCut", "DRVCTRL " + std::string(100, 'G'),
                 error("\"" + std::string(40, 'G') + "\"... (100 bytes)" + NotADatagram)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A whole text --------------------------------------------------------

const RegisterFile InitialFile = fileOf({{RegisterId::DrvCtrl, 0x00008},
                                         {RegisterId::ChopConf, 0x80180},
                                         {RegisterId::SmartEn, 0xA0000},
                                         {RegisterId::SgcsConf, 0xC0000},
                                         {RegisterId::DrvConf, 0xE0000}},
                                        0.33);

// Each name is padded to a column nine characters wide so the words start in line, and each word
// is written as six upper-case hex digits.
const char* const InitialText = "# Travix register file\n"
                                "DRVCTRL  000008\n"
                                "CHOPCONF 080180\n"
                                "SMARTEN  0A0000\n"
                                "SGCSCONF 0C0000\n"
                                "DRVCONF  0E0000\n"
                                "RSENSE   0.33\n";

// A whole text and the file it must give.
struct FileCase {
    const char* name;
    std::string text;
    RegisterFile expected;
};

void PrintTo(const FileCase& row, std::ostream* out) {
    *out << row.name;
}

class RegisterFileReading : public testing::TestWithParam<FileCase> {};

TEST_P(RegisterFileReading, HoldsTheFilesWords) {
    const FileCase& row = GetParam();
    const RegisterFileParse parsed = parseRegisterFile(row.text);
    // On a refusal the assertion prints the error through describe before stopping.
    ASSERT_TRUE(std::holds_alternative<RegisterFile>(parsed))
        << describe(std::get<RegisterFileError>(parsed));
    EXPECT_EQ(std::get<RegisterFile>(parsed), row.expected);
}

// A UTF-8 byte order mark, \r\n line ends and a last line without \n are accepted, and comments
// may hold any valid UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Accepted, RegisterFileReading,
    testing::Values(
        FileCase{"AllFiveAndTheSenseResistance", InitialText, InitialFile},
        FileCase{"SomeRegistersOnly", "CHOPCONF 0x94557\nSGCSCONF c7f1f\n",
                 fileOf({{RegisterId::ChopConf, 0x94557}, {RegisterId::SgcsConf, 0xC7F1F}})},
        FileCase{"TheSenseResistanceOnly", "RSENSE 0.15", fileOf({}, 0.15)},
        FileCase{"RegistersInAnyOrder", "DRVCONF E0000\nDRVCTRL 8\n",
                 fileOf({{RegisterId::DrvCtrl, 0x8}, {RegisterId::DrvConf, 0xE0000}})},
        FileCase{"WindowsLineEndsAndByteOrderMark",
                 "\xEF\xBB\xBF# Travix register file\r\nDRVCTRL 000008\r\nRSENSE 0.33\r\n",
                 fileOf({{RegisterId::DrvCtrl, 0x8}}, 0.33)},
        FileCase{"NoLineEndAtTheEnd", "DRVCTRL 8", fileOf({{RegisterId::DrvCtrl, 0x8}})},
        FileCase{"CommentsAndBlankLinesAnywhere",
                 "\n# motor X\n\n  DRVCTRL 8 # step/dir\n\n# end\n",
                 fileOf({{RegisterId::DrvCtrl, 0x8}})},
        FileCase{"Utf8InAComment",
                 "# Motor f\xC3\xBCr Achse \xE2\x86\x92 X \xF0\x9F\x94\xA7\n"
                 "DRVCTRL 8\n",
                 fileOf({{RegisterId::DrvCtrl, 0x8}})}),
    [](const auto& info) { return std::string(info.param.name); });

// A text that must be refused, the line of its first error, and the message.
struct FileErrorCase {
    const char* name;
    std::string text;
    std::size_t line;
    std::string message;
};

void PrintTo(const FileErrorCase& row, std::ostream* out) {
    *out << row.name;
}

class RegisterFileRefusing : public testing::TestWithParam<FileErrorCase> {};

TEST_P(RegisterFileRefusing, NamesTheFirstBadLineAndWhy) {
    const FileErrorCase& row = GetParam();
    const RegisterFileParse parsed = parseRegisterFile(row.text);
    const auto* error = std::get_if<RegisterFileError>(&parsed);
    ASSERT_NE(error, nullptr) << "the text was accepted";
    EXPECT_EQ(error->line, row.line);
    EXPECT_EQ(error->message, row.message);
}

// A repeated register or RSENSE is refused even with the same word, naming the line of its first
// appearance. The NUL literal is split after \0 so that \0 and the next digit do not merge into
// one octal escape, and the length 22 keeps the NUL and ends the text right after it. The UTF-16
// literal is split the same way so that \xFE and D do not merge into one hex escape.
INSTANTIATE_TEST_SUITE_P(
    Refused, RegisterFileRefusing,
    testing::Values(
        FileErrorCase{"FirstBadLineCounts", "# ok\nDRVCTRL 8\n\nDRVCONF 080180\nFOO 1\n", 4,
                      "\"080180\" selects CHOPCONF, not DRVCONF"},
        FileErrorCase{"TruncatedLastLine", "DRVCTRL  000008\nCHOPC", 2,
                      std::string("\"CHOPC\"") + NotAName},
        FileErrorCase{"RegisterTwice", "DRVCTRL 8\nCHOPCONF 080180\nchopconf 094557\n", 3,
                      "CHOPCONF appears a second time; first on line 2"},
        FileErrorCase{"RegisterTwiceWithTheSameWord", "DRVCTRL 8\nDRVCTRL 8\n", 2,
                      "DRVCTRL appears a second time; first on line 1"},
        FileErrorCase{"SenseResistanceTwice", "RSENSE 0.33\n\nRSENSE 0.15\n", 3,
                      "RSENSE appears a second time; first on line 1"},
        FileErrorCase{"NulByte",
                      std::string("DRVCTRL 8\nCHOPCONF 08\0"
                                  "180\n",
                                  22),
                      2, "holds a NUL byte; a register file is text"},
        FileErrorCase{"Latin1Text", "DRVCTRL 8\nSMARTEN A0000\n# f\xFCr X\n", 3,
                      "is not UTF-8 text"},
        FileErrorCase{"OverlongUtf8", "# \xC0\xAF\n", 1, "is not UTF-8 text"},
        FileErrorCase{"Utf8Surrogate", "DRVCTRL 8\n# \xED\xA0\x80\n", 2, "is not UTF-8 text"},
        FileErrorCase{"Utf8AboveTheLastCodePoint", "# \xF4\x90\x80\x80\n", 1, "is not UTF-8 text"},
        FileErrorCase{"Utf8CutAtTheEnd", "DRVCTRL 8 # \xE2\x82", 1, "is not UTF-8 text"},
        FileErrorCase{"ByteOrderMarkOfUtf16",
                      "\xFF\xFE"
                      "D\0R\0",
                      1, "is not UTF-8 text"},
        FileErrorCase{"EmptyText", "", 0, "holds no register word and no RSENSE"},
        FileErrorCase{"OnlyComments", "# Travix register file\n\n# nothing\n", 0,
                      "holds no register word and no RSENSE"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegisterFileError, DescribesTheLine) {
    EXPECT_EQ(describe(RegisterFileError{3, "why"}), "line 3: why");
    EXPECT_EQ(describe(RegisterFileError{0, "holds nothing"}), "holds nothing");
}

// ---- Writing -------------------------------------------------------------

TEST(RegisterFileWriting, TheInitialWordsAsAPersonWritesThem) {
    // Without captions, the writer gives the heading, the padded names, six-digit words and the
    // shortest text for RSENSE, exactly InitialText.
    EXPECT_EQ(registerFileText(InitialFile), InitialText);
}

TEST(RegisterFileWriting, CommentsListTheSettingsInAlignedColumns) {
    // 0.1 + 0.2 is not 0.3 as a double; the writer uses 0.30000000000000004, the shortest text
    // that reads back as the same double. SGCSCONF FC7F1F keeps its bits above the datagram.
    const RegisterFile file =
        fileOf({{RegisterId::DrvCtrl, 0x00309}, {RegisterId::SgcsConf, 0xFC7F1F}}, 0.1 + 0.2);
    const EntryCaptions captions = numberedCaption;
    // The comments start in one column: the widest value, the 19 characters of the resistance,
    // plus two spaces, so 000309 is followed by 15 spaces. MRES reads (no entry) here, where a
    // caption would appear quoted, and SGT is written signed.
    EXPECT_EQ(registerFileText(file, &captions),
              "# Travix register file\n"
              "DRVCTRL  000309               # INTPOL=1 DEDGE=1 MRES=(no entry)\n"
              "SGCSCONF FC7F1F               # SFILT=0 SGT=-1 CS=31\n"
              "RSENSE   0.30000000000000004  # ohms\n");
}

// The file's DRVCONF sets the form its DRVCTRL is commented in.
TEST(RegisterFileWriting, CommentsDrvCtrlInTheFormItsDrvConfSets) {
    const EntryCaptions captions = numberedCaption;
    // Cuts out DRVCTRL's comment, from its "# " to the end of its line.
    const auto drvCtrlComment = [&](RegisterWord drvConf) {
        const std::string text = registerFileText(
            fileOf({{RegisterId::DrvCtrl, 0x3E1F0}, {RegisterId::DrvConf, drvConf}}), &captions);
        const std::size_t start = text.find("DRVCTRL");
        return text.substr(text.find("# ", start), text.find('\n', start) - text.find("# ", start));
    };
    // The two DRVCONF words differ only in bit 7, and that change alone switches DRVCTRL's comment
    // between the PHA/CA fields and the INTPOL/DEDGE/MRES fields.
    EXPECT_EQ(drvCtrlComment(0xE0080), "# PHA=1 CA=240 PHB=1 CB=240");
    EXPECT_EQ(drvCtrlComment(0xE0000), "# INTPOL=0 DEDGE=1 MRES=\"MRES entry 8\"");
}

TEST(RegisterFileWriting, ACaptionCannotBreakItsLine) {
    // A caption holding line ends would split the file's line. The writer turns "\n" and "\r" into
    // spaces, giving "two lines ".
    const EntryCaptions captions = [](const Setting&, int) {
        return std::optional<std::string>("two\nlines\r");
    };
    const std::string text = registerFileText(fileOf({{RegisterId::DrvCtrl, 0x8}}), &captions);
    EXPECT_EQ(text, "# Travix register file\n"
                    "DRVCTRL  000008  # INTPOL=0 DEDGE=0 MRES=\"two lines \"\n");
}

TEST(RegisterFileWriting, RefusesWhatNoFileCanHold) {
    // The writer throws std::invalid_argument for a word that selects another register or none,
    // and for a negative or NaN resistance, all of which the reader also refuses.
    EXPECT_THROW(registerFileText(fileOf({{RegisterId::DrvConf, 0x80180}})), std::invalid_argument);
    EXPECT_THROW(registerFileText(fileOf({{RegisterId::DrvCtrl, 0x4FFFF}})), std::invalid_argument);
    EXPECT_THROW(registerFileText(fileOf({}, -1.0)), std::invalid_argument);
    EXPECT_THROW(registerFileText(fileOf({}, std::numeric_limits<double>::quiet_NaN())),
                 std::invalid_argument);
}

struct RoundTripCase {
    const char* name;
    RegisterFile file;
};

void PrintTo(const RoundTripCase& row, std::ostream* out) {
    *out << row.name;
}

class RegisterFileRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RegisterFileRoundTrip, ReadsBackTheSameWordsAndResistance) {
    const RegisterFile& file = GetParam().file;
    const EntryCaptions captions = numberedCaption;
    // A null pointer writes no comments, the captions write them, and both texts must read back
    // the same file.
    for (const EntryCaptions* comments : {static_cast<const EntryCaptions*>(nullptr), &captions}) {
        const std::string text = registerFileText(file, comments);
        const RegisterFileParse parsed = parseRegisterFile(text);
        ASSERT_TRUE(std::holds_alternative<RegisterFile>(parsed))
            << describe(std::get<RegisterFileError>(parsed)) << " in\n"
            << text;
        EXPECT_EQ(std::get<RegisterFile>(parsed), file) << text;
    }
}

// The extremes: every field at its largest with DRVCONF at FFFFFFFF, resistances without a short
// decimal, the smallest and largest magnitudes, and zero.
INSTANTIATE_TEST_SUITE_P(
    Files, RegisterFileRoundTrip,
    testing::Values(RoundTripCase{"InitialWords", InitialFile},
                    RoundTripCase{"EveryFieldAtItsLargest",
                                  fileOf({{RegisterId::DrvCtrl, 0x3FFFF},
                                          {RegisterId::ChopConf, 0x9FFFF},
                                          {RegisterId::SmartEn, 0xBFFFF},
                                          {RegisterId::SgcsConf, 0xDFFFF},
                                          {RegisterId::DrvConf, 0xFFFFFFFF}},
                                         1000)},
                    RoundTripCase{"OneRegister", fileOf({{RegisterId::SmartEn, 0xA8202}})},
                    RoundTripCase{"ResistanceWithoutAShortDecimal", fileOf({}, 1.0 / 3)},
                    RoundTripCase{"ResistanceSumOfTenths", fileOf({}, 0.1 + 0.2)},
                    RoundTripCase{"TinyResistance", fileOf({}, 1e-300)},
                    RoundTripCase{"LargestDouble", fileOf({}, DBL_MAX)},
                    RoundTripCase{"ZeroResistance", fileOf({}, 0.0)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
