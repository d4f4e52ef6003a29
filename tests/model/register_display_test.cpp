/*
 * Tests the two texts shown for a register word, each after one space: hex with at least six
 * upper-case digits, and binary with exactly twenty digits.
 */
#include "model/register_display.h"

#include <gtest/gtest.h>

using namespace travix;

namespace {

struct DisplayCase {
    const char* name;
    RegisterWord word;
    const char* hex;
    const char* binary;
};

TEST(RegisterDisplay, ShowsTheWordAfterOneSpaceInHexAndTwentyBinaryDigits) {
    const DisplayCase cases[] = {
        {"zero fills every digit", 0x00000, " 000000", " 00000000000000000000"},
        {"hex is upper case with a leading zero", 0xABCDE, " 0ABCDE", " 10101011110011011110"},
        {"selector bits lead the binary text", 0xE0000, " 0E0000", " 11100000000000000000"},
        {"a wider word keeps its hex digits, the binary its datagram bits", 0x1234567, " 1234567",
         " 00110100010101100111"},
        {"the widest word", 0xFFFFFFFF, " FFFFFFFF", " 11111111111111111111"},
    };
    // A word wider than the datagram keeps all its hex digits, but the binary text shows only its
    // low twenty bits: 0x1234567 shows 0x34567 as 0011 0100 0101 0110 0111.
    for (const DisplayCase& row : cases) {
        const DisplayTexts texts = displayTexts(row.word);
        EXPECT_EQ(texts.hex, row.hex) << row.name;
        EXPECT_EQ(texts.binary, row.binary) << row.name;
    }
}

} // namespace
