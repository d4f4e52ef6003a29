/*
 * Checks DecodedReply, which keeps the low 20 bits of a reply word, raises each status flag from
 * that flag's own bit, and decodes the readout chosen by an optional RDSEL value from 0 to 3.
 */
#include "model/reply_decoding.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>

using namespace travix;

namespace {

// Maps every reply flag's name to whether the reply raises it, so a test can compare all flags at
// once.
std::map<std::string_view, bool> flagsOf(const DecodedReply& reply) {
    std::map<std::string_view, bool> flags;
    for (const ReplyFlag& flag : replyFlags())
        flags[flag.name] = reply.raised(flag);
    return flags;
}

TEST(DecodedReply, RaisesEachFlagByItsOwnBitOnly) {
    for (const ReplyFlag& flag : replyFlags()) {
        const DecodedReply reply(ReplyWord{1} << flag.bit, std::nullopt);
        for (const auto& [name, raised] : flagsOf(reply))
            EXPECT_EQ(raised, name == flag.name) << "bit " << int{flag.bit} << ", " << name;
    }
    // The reserved bits 9..8 and the readout raise no flag.
    for (const auto& [name, raised] : flagsOf(DecodedReply(0xFFF00, 0)))
        EXPECT_FALSE(raised) << name;
}

TEST(DecodedReply, WithoutRdselHasFlagsAndNoReadout) {
    const DecodedReply reply(0xFFFFF, std::nullopt);
    EXPECT_EQ(reply.rdsel, std::nullopt);
    EXPECT_TRUE(reply.readout().empty());
    // Index 7 is STST, the flag held in bit 7.
    EXPECT_TRUE(reply.raised(replyFlags()[7]));
}

TEST(DecodedReply, ReadsTheSelectedReadoutAndDropsBitsAbove19) {
    // 0x155 in bits 19..10 is read back as SG under RDSEL 1, while 0xABC in bits 31..20 is dropped
    // from word; RDSEL 3 selects no fields at all.
    const DecodedReply reply(0xABC00000u | (0x155u << 10), 1);
    EXPECT_EQ(reply.word, 0x155u << 10);
    ASSERT_EQ(reply.readout().size(), 1u);
    EXPECT_EQ(reply.readout()[0].field->name, "SG");
    EXPECT_EQ(reply.readout()[0].value, 0x155);
    EXPECT_TRUE(DecodedReply(0xFFFFF, 3).readout().empty());
}

TEST(DecodedReply, RefusesAnRdselOutsideZeroToThree) {
    EXPECT_THROW(DecodedReply(0, 4), std::out_of_range);
    EXPECT_THROW(DecodedReply(0, -1), std::out_of_range);
}

} // namespace
