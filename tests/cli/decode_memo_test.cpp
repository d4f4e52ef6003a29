// A text the decode writers made once is the text made afresh: in the memo,
// every setting's value, readout field's value and set of flags finds its own
// text, made once; in the tool, a datagram's block in a long run is the block
// of a run that decodes it alone.
#include "tool_run.h"

#include "cli/decode_memo.h"
#include "model/coil_current.h"
#include "model/register_words.h"
#include "model/setting_codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using travix::cli::DecodeMemo;

// What each maker was asked for, and a text that names it.
std::map<std::pair<const void*, int>, int> made;

std::string settingText(const travix::FieldLayout& layout, int value) {
    ++made[{&layout, value}];
    return std::string(layout.setting.field) + "@" +
           std::to_string(reinterpret_cast<std::uintptr_t>(&layout)) + "=" + std::to_string(value);
}

std::string readoutText(const travix::ReadoutField& field, int value) {
    ++made[{&field, value}];
    return std::string(field.name) + "@" +
           std::to_string(reinterpret_cast<std::uintptr_t>(&field)) + "=" + std::to_string(value);
}

std::string flagsText(std::uint32_t flags) {
    ++made[{nullptr, static_cast<int>(flags)}];
    return "flags " + std::to_string(flags);
}

// Every setting of every register and of the coil-current form, with every
// value its codes give, each once.
std::vector<travix::Assignment> everySettingValue() {
    std::vector<std::span<const travix::FieldLayout>> tables;
    for (travix::RegisterId id : travix::AllRegisters)
        tables.push_back(travix::registerLayout(id));
    tables.push_back(travix::coilCurrentLayout());
    std::vector<travix::Assignment> all;
    std::set<std::pair<const travix::FieldLayout*, int>> seen;
    for (const auto& table : tables)
        for (const travix::FieldLayout& layout : table)
            for (std::uint32_t code = 0; code < (1u << travix::settingCodeWidth(layout)); ++code)
                if (const int value = travix::settingValueOfCode(layout, code);
                    seen.insert({&layout, value}).second)
                    all.push_back({&layout, value});
    return all;
}

// Asked for in turn across tables, then again backwards: a text found for
// the wrong setting or value, or made twice, shows.
TEST(DecodeMemo, EveryTextIsTheOneMadeAfreshAndIsMadeOnce) {
    made.clear();
    DecodeMemo memo(settingText, readoutText, flagsText);
    const std::vector<travix::Assignment> settings = everySettingValue();
    std::vector<travix::ReadoutAssignment> readouts;
    for (int rdsel = 0; rdsel < travix::ReadoutSelections; ++rdsel)
        for (const travix::ReadoutField& field : travix::readoutOf(rdsel).fields)
            for (std::uint32_t bits = 0; bits < (1u << field.width); ++bits)
                readouts.push_back({&field, travix::readoutValue(field, bits << field.wordLsb)});
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < settings.size(); ++i) {
            const travix::Assignment& a = settings[pass == 0 ? i : settings.size() - 1 - i];
            EXPECT_EQ(memo.setting(a), settingText(*a.layout, a.value));
        }
        for (std::size_t i = 0; i < readouts.size(); ++i) {
            const travix::ReadoutAssignment& r = readouts[pass == 0 ? i : readouts.size() - 1 - i];
            EXPECT_EQ(memo.readout(r), readoutText(*r.field, r.value));
        }
        for (std::uint32_t i = 0; i < travix::cli::FlagSets; ++i) {
            const std::uint32_t flags = pass == 0 ? i : travix::cli::FlagSets - 1 - i;
            EXPECT_EQ(memo.flags(flags), flagsText(flags));
        }
    }
    // Each text made by the memo once, and by the test twice.
    for (const auto& [asked, times] : made)
        EXPECT_EQ(times, 3) << asked.second;
    EXPECT_EQ(made.size(), settings.size() + readouts.size() + travix::cli::FlagSets);
}

TEST(DecodeMemo, ASettingOfNoLayoutTableIsOurFault) {
    DecodeMemo memo(settingText, readoutText, flagsText);
    const travix::FieldLayout copy = travix::registerLayout(travix::RegisterId::ChopConf)[0];
    EXPECT_THROW(memo.setting({&copy, 0}), std::logic_error);
}

// The records of a run, each with its last line end: text blocks apart
// from the blank lines between them, or JSON lines without their place,
// which differs from run to run.
std::vector<std::string> recordsOf(const std::string& out, bool json) {
    std::vector<std::string> records;
    const std::string end = json ? "\n" : "\n\n";
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t last = std::min(out.find(end, at), out.size() - 1);
        std::string record = out.substr(at, last + 1 - at);
        if (json)
            record.erase(0, record.find(','));
        records.push_back(record);
        at = last + end.size();
    }
    return records;
}

struct RunCase {
    const char* name;
    std::vector<std::string> options;
    bool json;
    bool operands; // else lines on standard input
    std::vector<std::string> inputs;
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeRun : public testing::TestWithParam<RunCase> {};

TEST_P(DecodeRun, PrintsEachRecordAsARunOfItAloneDoes) {
    const RunCase& c = GetParam();
    const auto run = [&](const std::vector<std::string>& inputs) {
        std::vector<std::string> args{"decode"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        std::string lines;
        for (const std::string& input : inputs) {
            if (c.operands)
                args.push_back(input);
            else
                lines += input + "\n";
        }
        return runTool(args, lines).out;
    };
    const std::vector<std::string> all = recordsOf(run(c.inputs), c.json);
    ASSERT_EQ(all.size(), c.inputs.size());
    for (std::size_t i = 0; i < c.inputs.size(); ++i) {
        const std::vector<std::string> alone = recordsOf(run({c.inputs[i]}), c.json);
        ASSERT_EQ(alone.size(), 1u) << c.inputs[i];
        EXPECT_EQ(all[i], alone[0]) << c.inputs[i];
    }
}

// Random words of every register, from a fixed seed, and words above 20
// bits; random replies.
std::vector<std::string> randomWords(std::size_t count, std::uint32_t mask,
                                     const std::string& lead = {}) {
    std::mt19937 generator(20240611);
    std::vector<std::string> words;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t word = generator() & mask;
        const std::string hex = travix::hexText(word);
        if (lead.empty())
            words.push_back(hex);
        else
            words.push_back(lead + hex.substr(hex.size() - 6, 2) + " " +
                            hex.substr(hex.size() - 4, 2) + " " + hex.substr(hex.size() - 2));
    }
    return words;
}

// The words without DRVCONF's: a DRVCONF sets the form of the DRVCTRL words
// after it, which a run of one word alone cannot know.
std::vector<std::string> withoutDrvConf(std::vector<std::string> words) {
    std::erase_if(words, [](const std::string& word) {
        return (std::stoul(word, nullptr, 16) >> 17 & 7) == 7;
    });
    return words;
}

INSTANTIATE_TEST_SUITE_P(
    Writers, DecodeRun,
    testing::Values(
        RunCase{"Datagrams", {}, false, true, withoutDrvConf(randomWords(1500, 0xFFFFF))},
        RunCase{
            "Datagrams_json", {"--json"}, true, true, withoutDrvConf(randomWords(1500, 0xFFFFF))},
        RunCase{"Datagrams_with_bits_above_20",
                {},
                false,
                true,
                withoutDrvConf(randomWords(100, 0xFFFFFFFF))},
        RunCase{"Replies_at_rdsel_0",
                {"--reply", "--rdsel", "0"},
                false,
                true,
                randomWords(600, 0xFFFFF)},
        RunCase{"Replies_at_rdsel_2_json",
                {"--reply", "--json", "--rdsel", "2"},
                true,
                true,
                randomWords(600, 0xFFFFF)},
        RunCase{"Replies_at_rdsel_1",
                {"--reply", "--rdsel", "1"},
                false,
                true,
                randomWords(600, 0xFFFFF)},
        RunCase{
            "Coil_currents", {"--sdoff", "1"}, false, false, randomWords(600, 0x1FFFF, "spi-1: ")},
        RunCase{"Coil_currents_json",
                {"--sdoff", "1", "--json"},
                true,
                false,
                randomWords(600, 0x1FFFF, "spi-1: ")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
