/*
 * Drives a Conversation through sequences of write and reply words and checks how each transfer is
 * decoded from the state that earlier writes left. A DRVCONF write sets RDSEL, which governs the
 * reply of the next transfer, not its own. It also sets SDOFF, which decides whether a later
 * DRVCTRL write reads in step/direction or coil-current form. Each stays unknown until
 * ConversationOptions or a DRVCONF gives it, and a transfer with no captured write makes both
 * unknown again. describeWrite and describeReply turn each transfer into a short text, so a whole
 * session compares as one vector.
 */
#include "model/conversation.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using namespace travix;

namespace {

// DRVCONF words: RDSEL is bits 5..4, SDOFF bit 7.
constexpr RegisterWord drvConf(int rdsel, bool sdoff) {
    // Worked: drvConf(2, true) is 0xE0000 | 0x80 | 0x20, which is 0xE00A0. rdsel is not masked, so
    // only 0..3 stay inside bits 5..4.
    return 0xE0000 | (sdoff ? 0x80u : 0u) | (static_cast<RegisterWord>(rdsel) << 4);
}

constexpr RegisterWord DrvCtrlWord = 0x1F100; // CA 248, PHB 1 read as coil currents
constexpr RegisterWord ChopConfWord = 0x901B4;
// Bits 19..18 here are 01, a selector the decoding tests list as naming no register.
constexpr RegisterWord NoRegisterWord = 0x40000;
constexpr ReplyWord Reply = 0x0C3A5;

// The branch order matters. Coil-current and unknown-form DRVCTRL writes have their own
// alternatives, so a plain register decoding of DRVCTRL means step/direction. Any other
// alternative is named through its id.
std::string describeWrite(const std::optional<DecodedWrite>& write) {
    if (!write)
        return "no write";
    return std::visit(
        [](const auto& w) -> std::string {
            using T = std::decay_t<decltype(w)>;
            if constexpr (std::is_same_v<T, NoRegister>)
                return "no register";
            else if constexpr (std::is_same_v<T, CoilCurrentDatagram>)
                return "DRVCTRL coil current";
            else if constexpr (std::is_same_v<T, DrvCtrlOfUnknownForm>)
                return "DRVCTRL unknown form";
            else if (w.id == RegisterId::DrvCtrl)
                return "DRVCTRL step/direction";
            else
                return std::string(registerInfo(w.id).name);
        },
        *write);
}

std::string describeReply(const std::optional<DecodedReply>& reply) {
    if (!reply)
        return "no reply";
    // A reply decoded while RDSEL was not known carries no rdsel and prints "RDSEL unknown".
    return reply->rdsel ? "RDSEL " + std::to_string(*reply->rdsel) : "RDSEL unknown";
}

// A nullopt write stands for a transfer whose write was not captured, and a nullopt reply for one
// with no reply.
struct Step {
    std::optional<RegisterWord> write;
    std::optional<ReplyWord> reply;
    std::string_view expected; // "<write> / <reply>"
};

struct SessionCase {
    const char* name;
    ConversationOptions options;
    std::vector<Step> steps;
};

void PrintTo(const SessionCase& c, std::ostream* os) {
    *os << c.name;
}

class ConversationSession : public testing::TestWithParam<SessionCase> {};

// All steps go through one Conversation in order, so each sees the state the earlier steps left.
// The texts are compared once at the end, so a failure shows the whole session.
TEST_P(ConversationSession, ReadsEachTransferWithWhatIsInEffect) {
    const SessionCase& c = GetParam();
    Conversation conversation(c.options);
    std::vector<std::string> actual;
    std::vector<std::string> expected;
    for (const Step& step : c.steps) {
        const DecodedTransfer transfer = conversation.next(step.write, step.reply);
        actual.push_back(describeWrite(transfer.write) + " / " + describeReply(transfer.reply));
        expected.emplace_back(step.expected);
    }
    EXPECT_EQ(actual, expected);
}

// In "RDSEL_takes_effect_one_transfer_late", the reply beside drvConf(1) is still unknown and only
// the next one reads RDSEL 1. In "Bits_31_to_20...", the high bits leave a DRVCONF that sets RDSEL
// 2 and SDOFF, as the next step shows. In "Other_registers...", DRVCTRL still reads as coil
// current five transfers after drvConf(3, true).
INSTANTIATE_TEST_SUITE_P(
    Sessions, ConversationSession,
    testing::Values(SessionCase{"Unknown_at_start_until_the_first_DRVCONF",
                                {},
                                {{DrvCtrlWord, Reply, "DRVCTRL unknown form / RDSEL unknown"},
                                 {ChopConfWord, Reply, "CHOPCONF / RDSEL unknown"},
                                 {drvConf(1, false), Reply, "DRVCONF / RDSEL unknown"},
                                 {DrvCtrlWord, Reply, "DRVCTRL step/direction / RDSEL 1"}}},
                    SessionCase{"Known_from_the_options_at_start",
                                {.rdsel = 2, .stepDirectionOff = true},
                                {{DrvCtrlWord, Reply, "DRVCTRL coil current / RDSEL 2"},
                                 {drvConf(0, false), Reply, "DRVCONF / RDSEL 2"},
                                 {DrvCtrlWord, Reply, "DRVCTRL step/direction / RDSEL 0"}}},
                    SessionCase{"Options_may_give_one_and_leave_the_other_unknown",
                                {.rdsel = 3},
                                {{DrvCtrlWord, Reply, "DRVCTRL unknown form / RDSEL 3"}}},
                    SessionCase{"DRVCONF_with_SDOFF_between_two_DRVCTRL_words",
                                {.rdsel = 0, .stepDirectionOff = false},
                                {{DrvCtrlWord, std::nullopt, "DRVCTRL step/direction / no reply"},
                                 {drvConf(0, true), std::nullopt, "DRVCONF / no reply"},
                                 {DrvCtrlWord, std::nullopt, "DRVCTRL coil current / no reply"},
                                 {DrvCtrlWord, std::nullopt, "DRVCTRL coil current / no reply"},
                                 {drvConf(0, false), std::nullopt, "DRVCONF / no reply"},
                                 {DrvCtrlWord, std::nullopt, "DRVCTRL step/direction / no reply"}}},
                    SessionCase{"RDSEL_takes_effect_one_transfer_late",
                                {},
                                {{drvConf(1, false), Reply, "DRVCONF / RDSEL unknown"},
                                 {drvConf(2, false), Reply, "DRVCONF / RDSEL 1"},
                                 {drvConf(0, false), Reply, "DRVCONF / RDSEL 2"},
                                 {ChopConfWord, Reply, "CHOPCONF / RDSEL 0"},
                                 {ChopConfWord, Reply, "CHOPCONF / RDSEL 0"}}},
                    SessionCase{"Other_registers_and_unselected_words_change_nothing",
                                {},
                                {{drvConf(3, true), Reply, "DRVCONF / RDSEL unknown"},
                                 {NoRegisterWord, Reply, "no register / RDSEL 3"},
                                 {ChopConfWord, Reply, "CHOPCONF / RDSEL 3"},
                                 {0xA8202, Reply, "SMARTEN / RDSEL 3"},
                                 {0xD0505, Reply, "SGCSCONF / RDSEL 3"},
                                 {DrvCtrlWord, Reply, "DRVCTRL coil current / RDSEL 3"}}},
                    SessionCase{"A_write_not_captured_makes_both_unknown_again",
                                {.rdsel = 1, .stepDirectionOff = false},
                                {{std::nullopt, Reply, "no write / RDSEL 1"},
                                 {DrvCtrlWord, Reply, "DRVCTRL unknown form / RDSEL unknown"},
                                 {drvConf(2, true), Reply, "DRVCONF / RDSEL unknown"},
                                 {DrvCtrlWord, Reply, "DRVCTRL coil current / RDSEL 2"}}},
                    SessionCase{
                        "Bits_31_to_20_of_a_write_are_no_part_of_it",
                        {},
                        {{0xFF000000u | drvConf(2, true), Reply, "DRVCONF / RDSEL unknown"},
                         {0xFFF00000u | DrvCtrlWord, Reply, "DRVCTRL coil current / RDSEL 2"}}}),
    [](const testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.name); });

using Values = std::map<std::string_view, int>;

// Maps each readout field's name to its value. A name that occurs twice would keep its last value.
Values readoutOfReply(const DecodedReply& reply) {
    Values values;
    for (const ReadoutAssignment& a : reply.readout())
        values[a.field->name] = a.value;
    return values;
}

// The reply after a DRVCONF of each RDSEL: MSTEP 0x30E, SG 0x30E, SG bits 9..5
// with SE, nothing.
TEST(ConversationReplies, ReadTheReadoutOfEveryRdsel) {
    // Worked: 0x30E << 10 is 0xC3800, and with 0x0A5 the reply is 0xC38A5. For RDSEL 2, SG keeps
    // bits 9..5 of the ten-bit field in place (0x30E & 0x3E0 = 0x300) and SE takes the low five
    // (0x30E & 0x1F = 0x0E). The low 0x0A5 bits appear in no expectation.
    const ReplyWord reply = (0x30Eu << 10) | 0x0A5;
    const std::vector<Values> expected{
        {{"MSTEP", 0x30E}}, {{"SG", 0x30E}}, {{"SG", 0x300}, {"SE", 0x0E}}, {}};
    // Each RDSEL gets a fresh Conversation whose first transfer is only the DRVCONF, because RDSEL
    // governs the following transfer's reply.
    for (int rdsel = 0; rdsel < ReadoutSelections; ++rdsel) {
        Conversation conversation;
        conversation.next(drvConf(rdsel, false), std::nullopt);
        const DecodedTransfer transfer = conversation.next(ChopConfWord, reply);
        ASSERT_TRUE(transfer.reply);
        EXPECT_EQ(transfer.reply->rdsel, rdsel);
        EXPECT_EQ(readoutOfReply(*transfer.reply), expected[rdsel]) << "RDSEL " << rdsel;
    }
}

TEST(ConversationWrites, CoilCurrentsAreReadInTheCoilCurrentForm) {
    // stepDirectionOff alone fixes the DRVCTRL form; RDSEL stays unknown, and the write does not
    // need it.
    Conversation conversation({.rdsel = std::nullopt, .stepDirectionOff = true});
    const DecodedTransfer transfer = conversation.next(DrvCtrlWord, std::nullopt);
    ASSERT_TRUE(transfer.write);
    ASSERT_EQ(drvCtrlFormOf(*transfer.write), DrvCtrlForm::CoilCurrent);
    const auto& coil = std::get<CoilCurrentDatagram>(*transfer.write);
    Values values;
    for (const Assignment& a : coil.assignments)
        values[a.layout->setting.field] = a.value;
    // The same word that reads as step/direction elsewhere gives CA 248 and PHB 1 in this form.
    EXPECT_EQ(values, (Values{{"PHA", 0}, {"CA", 248}, {"PHB", 1}, {"CB", 0}}));
}

// Only DRVCTRL decodings name a form; an unknown form, another register or NoRegister gives
// nullopt.
TEST(ConversationWrites, TheFormOfAWriteIsNamedForDrvCtrlOnly) {
    EXPECT_EQ(drvCtrlFormOf(DecodedRegister(RegisterId::DrvCtrl, 0)), DrvCtrlForm::StepDirection);
    EXPECT_EQ(drvCtrlFormOf(CoilCurrentDatagram(0)), DrvCtrlForm::CoilCurrent);
    EXPECT_EQ(drvCtrlFormOf(DrvCtrlOfUnknownForm{0}), std::nullopt);
    EXPECT_EQ(drvCtrlFormOf(DecodedRegister(RegisterId::DrvConf, 0xE0000)), std::nullopt);
    EXPECT_EQ(drvCtrlFormOf(NoRegister{NoRegisterWord}), std::nullopt);
}

// RDSEL has two bits, so the constructor throws out_of_range for options outside 0..3.
TEST(ConversationOptionsCheck, AnRdselOutsideZeroToThreeIsRefused) {
    EXPECT_THROW(Conversation({.rdsel = 4}), std::out_of_range);
    EXPECT_THROW(Conversation({.rdsel = -1}), std::out_of_range);
}

} // namespace
