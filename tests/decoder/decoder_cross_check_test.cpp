// Random conversations through sigrok-cli and the decoder, each write and
// reply annotation checked against what the tool and the model read in the
// same transfers: the register and its settings as travix-datagram decode
// --json prints them, the DRVCTRL form and every reply (flags and readout
// with the RDSEL in effect) as the model's conversation reads them. This is
// what shows that the generated tables and the model agree, and that the
// decoder's own rules read the chip's bits as the model does: the datagram
// after padding that is not 0, both readings of a DRVCTRL of unknown form,
// and the two chips of a daisy chain, each its own conversation.
#include "sigrok_decoder_run.h"
#include "wide_capture.h"

#include "model/conversation.h"
#include "model/register_words.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace travix::test;

namespace {

struct CrossCheckCase {
    const char* name;
    unsigned seed;
    int bits;
    SpiMode mode;
    int wordSize;
    travix::ConversationOptions start;
    // 24-bit frames whose padding is random, often not 0.
    bool randomPadding = false;
    // 40-bit frames of two chips: a second conversation for the far chip.
    bool chain = false;
};

void PrintTo(const CrossCheckCase& c, std::ostream* os) {
    *os << c.name << " (seed " << c.seed << ")";
}

struct Transfer {
    std::uint32_t datagram;
    std::uint32_t reply;
};

// Any register's word, DRVCONF often enough that RDSEL and SDOFF change many
// times, now and then a word that selects no register.
std::vector<Transfer> randomConversation(unsigned seed, int count) {
    std::mt19937 dice(seed);
    std::uniform_int_distribution<std::uint32_t> bits20(0, 0xFFFFF);
    std::uniform_int_distribution<int> pick(0, 19);
    std::vector<Transfer> transfers;
    for (int i = 0; i < count; ++i) {
        const int choice = pick(dice);
        std::uint32_t word = bits20(dice);
        if (choice < 6)
            word = travix::registerInfo(travix::RegisterId::DrvConf).base | (word & 0x1FFFF);
        else if (choice < 10)
            word &= 0x3FFFF; // DRVCTRL
        else if (choice < 19)
            word =
                travix::registerInfo(travix::AllRegisters[1 + choice % 4]).base | (word & 0x1FFFF);
        else
            word = 0x40000 | (word & 0x3FFFF); // selects no register
        transfers.push_back({word, bits20(dice)});
    }
    return transfers;
}

std::string hex6(std::uint32_t word) {
    return travix::hexText(word);
}

std::string optionsOf(const travix::ConversationOptions& start) {
    std::string options;
    if (start.rdsel)
        options += ":rdsel=" + std::to_string(*start.rdsel);
    if (start.stepDirectionOff)
        options += std::string(":sdoff=") + (*start.stepDirectionOff ? "1" : "0");
    return options;
}

// A transfer's annotations: its reply with flags and readout, its write with fields.
struct TransferAnnotations {
    std::vector<Annotation> reply;
    std::vector<Annotation> write;
};

// What the decoder puts beside the transfers.
struct Remarks {
    int warnings = 0;
    int notes = 0;
};

// The far chip's texts start so; an annotation after a reply or a write is
// of the same chip.
const std::string FarChip = "Far chip ";

// The annotations of the near chip's transfers, or of the far chip's; the
// remarks counted in `remarks` when it is given.
std::vector<TransferAnnotations> byTransfer(const std::vector<Annotation>& annotations, bool far,
                                            Remarks* remarks) {
    std::vector<TransferAnnotations> transfers;
    std::size_t replies = 0;
    std::size_t writes = 0;
    bool ofFarChip = false;
    for (const Annotation& annotation : annotations) {
        const std::string& kind = annotation.annotationClass;
        if (kind == "warning" || kind == "note") {
            if (remarks)
                ++(kind == "warning" ? remarks->warnings : remarks->notes);
            continue;
        }
        if (kind == "reply" || kind == "write")
            ofFarChip = annotation.texts.at(0).starts_with(FarChip);
        if (ofFarChip != far)
            continue;
        const bool replySide = kind == "reply" || kind == "flag" || kind == "readout";
        std::size_t& index = replySide ? replies : writes;
        if (kind == "reply" || kind == "write")
            ++index;
        if (index == 0)
            continue;
        if (transfers.size() < index)
            transfers.resize(index);
        (replySide ? transfers[index - 1].reply : transfers[index - 1].write).push_back(annotation);
    }
    return transfers;
}

std::set<std::string> longestTexts(const std::vector<Annotation>& annotations, std::size_t from,
                                   const std::string& annotationClass = "field") {
    std::set<std::string> texts;
    for (std::size_t i = from; i < annotations.size(); ++i) {
        if (annotations[i].annotationClass == annotationClass)
            texts.insert(annotations[i].texts.at(0));
    }
    return texts;
}

std::set<std::string> labelled(const std::string& label, const std::set<std::string>& texts) {
    std::set<std::string> result;
    for (const std::string& text : texts)
        result.insert(label + ": " + text);
    return result;
}

std::set<std::string> valueTexts(const travix::Assignments& assignments) {
    std::set<std::string> texts;
    for (const travix::Assignment& assignment : assignments)
        texts.insert(std::string(assignment.layout->setting.field) + '=' +
                     std::to_string(assignment.value));
    return texts;
}

// The settings as the tool prints them: a list's entry by its caption.
std::set<std::string> toolSettings(const nlohmann::json& settings) {
    std::set<std::string> texts;
    for (const auto& [field, setting] : settings.items()) {
        std::string value;
        if (!setting.contains("caption"))
            value = std::to_string(setting["value"].get<int>());
        else if (setting["caption"].is_null())
            value = "(no entry)";
        else
            value = setting["caption"].get<std::string>();
        texts.insert(field + '=' + value);
    }
    return texts;
}

// The captions of DRVCTRL's forms, as the table module names them.
const std::string StepDirection = "step/direction";
const std::string CoilCurrent = "coil current";

void expectWrite(const travix::DecodedWrite& write, std::uint32_t datagram,
                 const nlohmann::json& tool, const std::vector<Annotation>& annotations,
                 const std::string& chip) {
    ASSERT_FALSE(annotations.empty());
    const std::vector<std::string>& texts = annotations[0].texts;
    ASSERT_EQ(annotations[0].annotationClass, "write");
    ASSERT_EQ(tool["word"], datagram);
    if (std::holds_alternative<travix::NoRegister>(write)) {
        EXPECT_TRUE(tool["register"].is_null());
        EXPECT_EQ(texts.at(0), chip + hex6(datagram) + " selects no register");
        EXPECT_EQ(annotations.size(), 1u);
        return;
    }
    const std::string name = tool["register"].get<std::string>();
    if (const auto* unknown = std::get_if<travix::DrvCtrlOfUnknownForm>(&write)) {
        // Both readings, each labelled, as the tool gives them, and its
        // coil currents the model's.
        EXPECT_EQ(name, "DRVCTRL");
        EXPECT_TRUE(tool["form"].is_null()) << tool.dump();
        EXPECT_TRUE(
            texts.at(0).starts_with(chip + "DRVCTRL " + hex6(unknown->word) + " form unknown"))
            << texts.at(0);
        EXPECT_EQ(longestTexts(annotations, 1),
                  labelled(StepDirection, toolSettings(tool["readings"][StepDirection])));
        EXPECT_EQ(toolSettings(tool["readings"][StepDirection]), toolSettings(tool["settings"]));
        EXPECT_EQ(longestTexts(annotations, 1, "other-reading"),
                  labelled(CoilCurrent, toolSettings(tool["readings"][CoilCurrent])));
        EXPECT_EQ(toolSettings(tool["readings"][CoilCurrent]),
                  valueTexts(travix::CoilCurrentDatagram(unknown->word).assignments));
    } else if (const auto* coils = std::get_if<travix::CoilCurrentDatagram>(&write)) {
        EXPECT_EQ(name, "DRVCTRL");
        EXPECT_EQ(tool["form"], CoilCurrent);
        EXPECT_EQ(texts.at(0), chip + "DRVCTRL " + hex6(datagram) + " " + CoilCurrent);
        EXPECT_EQ(longestTexts(annotations, 1), toolSettings(tool["settings"]));
        EXPECT_EQ(toolSettings(tool["settings"]), valueTexts(coils->assignments));
    } else {
        const auto& decoded = std::get<travix::DecodedRegister>(write);
        EXPECT_EQ(name, travix::registerInfo(decoded.id).name);
        EXPECT_EQ(texts.at(0),
                  chip + name + " " + hex6(datagram) +
                      (decoded.id == travix::RegisterId::DrvCtrl ? " " + StepDirection : ""));
        if (decoded.id == travix::RegisterId::DrvCtrl)
            EXPECT_EQ(tool["form"], StepDirection);
        EXPECT_EQ(longestTexts(annotations, 1), toolSettings(tool["settings"]));
    }
}

void expectReply(const travix::DecodedReply& reply, const std::vector<Annotation>& annotations,
                 const std::string& chip) {
    ASSERT_FALSE(annotations.empty());
    ASSERT_EQ(annotations[0].annotationClass, "reply");
    std::string raised;
    std::set<std::string> flags;
    const auto all = travix::replyFlags();
    for (auto flag = all.rbegin(); flag != all.rend(); ++flag) {
        if (reply.raised(*flag)) {
            raised += " " + std::string(flag->name);
            flags.insert(std::string(flag->name) + "=1");
        }
    }
    EXPECT_EQ(annotations[0].texts.at(0), (chip.empty() ? "Reply " : chip + "reply ") +
                                              hex6(reply.word) +
                                              (raised.empty() ? " no flags" : raised));

    std::set<std::string> flagTexts;
    std::vector<std::string> readout;
    for (std::size_t i = 1; i < annotations.size(); ++i) {
        const Annotation& annotation = annotations[i];
        if (annotation.annotationClass == "flag") {
            // A flag's texts never read NAME=value, which a readout's do.
            static const std::regex raisedFlag("([A-Z0-9]+) flag");
            std::smatch match;
            for (const std::string& text : annotation.texts) {
                EXPECT_EQ(text.find('='), std::string::npos) << text;
                if (std::regex_match(text, match, raisedFlag))
                    flagTexts.insert(match[1].str() + "=1");
            }
        } else {
            // Full text, then NAME=value; "Readout unknown" and "No readout" as they are.
            const std::vector<std::string>& texts = annotation.texts;
            const bool none =
                texts.at(0).starts_with("Readout unknown") || texts.at(0).starts_with("No readout");
            readout.push_back(none ? texts.at(0) : texts.at(1));
        }
    }
    EXPECT_EQ(flagTexts, flags);

    std::vector<std::string> expected;
    for (const travix::ReadoutAssignment& value : reply.readout())
        expected.push_back(std::string(value.field->name) + '=' + std::to_string(value.value));
    if (!reply.rdsel) {
        ASSERT_EQ(readout.size(), 1u);
        EXPECT_EQ(readout[0].rfind("Readout unknown", 0), 0u) << readout[0];
    } else if (expected.empty()) {
        ASSERT_EQ(readout.size(), 1u);
        EXPECT_EQ(readout[0].rfind("No readout", 0), 0u) << readout[0];
    } else {
        EXPECT_EQ(readout, expected);
    }
}

class DecoderCrossCheck : public testing::TestWithParam<CrossCheckCase> {
  protected:
    void SetUp() override {
        if (const std::string missing = sigrokMissing(); !missing.empty())
            GTEST_SKIP() << missing;
    }
};

// travix-datagram decode --json on the datagrams, one object a datagram, from
// the SDOFF in effect at the start, as the decoder's options give it.
std::vector<nlohmann::json> toolReading(const SigrokFolder& folder, const std::string& name,
                                        const std::vector<Transfer>& transfers,
                                        const travix::ConversationOptions& start) {
    const fs::path words = folder.path() / (name + ".txt");
    {
        std::ofstream out(words);
        for (const Transfer& transfer : transfers)
            out << hex6(transfer.datagram) << '\n';
    }
    const fs::path json = folder.path() / (name + ".json");
    const std::string sdoff = start.stepDirectionOff
                                  ? std::string(" --sdoff ") + (*start.stepDirectionOff ? "1" : "0")
                                  : "";
    const std::string command = "'" TRAVIX_DATAGRAM "' decode --json" + sdoff + " <'" +
                                words.string() + "' >'" + json.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<nlohmann::json> tool;
    std::istringstream lines(contentOf(json));
    for (std::string line; std::getline(lines, line);)
        tool.push_back(nlohmann::json::parse(line));
    return tool;
}

// One chip's transfers against the tool and the model, from what is in
// effect at the start.
void expectChip(const std::vector<Transfer>& conversation,
                const std::vector<TransferAnnotations>& annotated,
                const std::vector<nlohmann::json>& tool, travix::ConversationOptions start,
                const std::string& chip) {
    ASSERT_EQ(tool.size(), conversation.size());
    ASSERT_EQ(annotated.size(), conversation.size());
    travix::Conversation model(start);
    for (std::size_t i = 0; i < conversation.size(); ++i) {
        SCOPED_TRACE(chip + "transfer " + std::to_string(i + 1) + ": " +
                     hex6(conversation[i].datagram) + " / reply " + hex6(conversation[i].reply));
        const travix::DecodedTransfer expected =
            model.next(conversation[i].datagram, conversation[i].reply);
        expectReply(*expected.reply, annotated[i].reply, chip);
        expectWrite(*expected.write, conversation[i].datagram, tool[i], annotated[i].write, chip);
    }
}

TEST_P(DecoderCrossCheck, EveryWriteAndReplyAgreesWithTheToolAndTheModel) {
    const CrossCheckCase& c = GetParam();
    constexpr int Transfers = 150;
    const std::vector<Transfer> conversation = randomConversation(c.seed, Transfers);
    const std::vector<Transfer> far =
        c.chain ? randomConversation(c.seed + 1000, Transfers) : std::vector<Transfer>{};
    std::string vcd;
    int padded = 0;
    if (c.chain) {
        std::vector<WideFrame> frames;
        for (std::size_t i = 0; i < conversation.size(); ++i)
            frames.push_back(chainFrame(far[i].datagram, conversation[i].datagram, far[i].reply,
                                        conversation[i].reply));
        vcd = wideCapture(frames, c.mode);
    } else {
        std::mt19937 dice(c.seed);
        std::vector<SpiFrame> frames;
        for (const Transfer& transfer : conversation) {
            frames.push_back(chipFrame(transfer.datagram, transfer.reply, c.bits));
            if (c.randomPadding) {
                const std::uint32_t padding = dice() & ((1u << (c.bits - 20)) - 1);
                frames.back().mosi |= padding << 20;
                padded += padding != 0;
            }
        }
        vcd = spiCapture(frames, c.mode);
    }

    SigrokFolder folder(c.name);
    const std::string spiOptions = std::string(c.mode.clockIdlesHigh ? ":cpol=1:cpha=1" : "") +
                                   ":wordsize=" + std::to_string(c.wordSize);
    const SigrokRun run = folder.decode(vcd, AllSignals, spiOptions, optionsOf(c.start));
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_FALSE(decoderRaised(run.errors)) << run.errors;
    const std::vector<Annotation> annotations = annotationsOf(run.annotations);

    Remarks remarks;
    expectChip(conversation, byTransfer(annotations, false, &remarks),
               toolReading(folder, "near", conversation, c.start), c.start, "");
    if (c.chain) {
        // The options tell what is in effect for the chip next to MOSI only.
        expectChip(far, byTransfer(annotations, true, nullptr), toolReading(folder, "far", far, {}),
                   {}, FarChip);
        EXPECT_EQ(remarks.notes, Transfers) << "a note on each frame's length";
    } else {
        EXPECT_EQ(remarks.notes, padded) << "a note on each padding that is not 0";
    }
    EXPECT_EQ(remarks.warnings, 0) << run.annotations;
}

INSTANTIATE_TEST_SUITE_P(
    RandomConversations, DecoderCrossCheck,
    testing::Values(
        CrossCheckCase{"Frames_of_24_bits_in_words_of_8_from_power_up", 1, 24, Mode0, 8, {}},
        CrossCheckCase{"Frames_of_20_bits_in_words_of_4_in_mode_3", 2, 20, Mode3, 4, {}},
        CrossCheckCase{"Frames_of_20_bits_as_one_word_mid_session", 3, 20, Mode0, 20, {1, false}},
        CrossCheckCase{"Frames_of_24_bits_as_one_word_mid_session", 4, 24, Mode3, 24, {2, true}},
        CrossCheckCase{"Frames_of_24_bits_in_words_of_3", 5, 24, Mode0, 3, {3, std::nullopt}},
        CrossCheckCase{"Frames_of_20_bits_in_words_of_5", 6, 20, Mode3, 5, {std::nullopt, true}},
        CrossCheckCase{"Frames_of_24_bits_bit_by_bit", 7, 24, Mode0, 1, {0, false}},
        CrossCheckCase{"Frames_of_24_bits_padded_in_words_of_4", 8, 24, Mode3, 4, {}, true},
        CrossCheckCase{"Frames_of_24_bits_padded_as_one_word", 9, 24, Mode0, 24, {1, true}, true},
        CrossCheckCase{"A_daisy_chain_bit_by_bit", 10, 40, Mode0, 1, {}, false, true},
        CrossCheckCase{
            "A_daisy_chain_in_words_of_8_mid_session", 11, 40, Mode3, 8, {2, false}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
