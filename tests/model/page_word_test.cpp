/*
 * Tests that decoding a datagram and composing it back for the page gives the word the page shows.
 * pageHoldsExactly must be true just when that word equals the datagram. The rows where bits are
 * lost show the parts of a word the page cannot hold, such as bits above the datagram or bit 14 of
 * DRVCTRL.
 */
#include "model/page_word.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace travix;

namespace {

struct PageWordCase {
    const char* name;
    RegisterWord datagram;
    RegisterWord shown; // what the page composes after loading it
};

// Names the row in gtest's failure output instead of a byte dump of the struct.
void PrintTo(const PageWordCase& row, std::ostream* out) {
    *out << row.name;
}

class PageWord : public testing::TestWithParam<PageWordCase> {};

TEST_P(PageWord, IsTheWordTheLoadedPageComposes) {
    const PageWordCase& row = GetParam();
    const DecodeResult result = decodeWord(row.datagram);
    // std::get throws if the word does not decode, so every row must be a word that decodes.
    const auto& decoded = std::get<DecodedRegister>(result);
    // Both words are compared as hex text, so a failure prints them readably.
    EXPECT_EQ(hexText(pageWord(decoded)), hexText(row.shown));
    EXPECT_EQ(pageHoldsExactly(decoded), row.datagram == row.shown);
}

// Each row's name becomes its test name, so names must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Datagrams, PageWord,
    testing::Values(PageWordCase{"InitialDrvCtrl", 0x00008, 0x00008},
                    PageWordCase{"InitialChopConf", 0x80180, 0x80180},
                    PageWordCase{"ConstantOffTimeChopConf", 0x9D7F7, 0x9D7F7},
                    PageWordCase{"ResolutionWithoutEntryShowsAsNine", 0x0000F, 0x00009},
                    PageWordCase{"CoilCurrentBitsAreLost", 0x3FFFF, 0x00309},
                    PageWordCase{"Bit14OfDrvCtrlIsLost", 0x04000, 0x00000},
                    PageWordCase{"BitsAboveTheDatagramAreLost", 0xFFF80180, 0x80180},
                    PageWordCase{"UnusedSmartEnBitsAreLost", 0xBFFFF, 0xAEF6F},
                    PageWordCase{"UnusedDrvConfBitsAreLost", 0xEFFFF, 0xEF7F0},
                    PageWordCase{"NegativeStallThreshold", 0xC7F1F, 0xC7F1F}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
