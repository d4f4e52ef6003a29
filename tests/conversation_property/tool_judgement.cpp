/*
 * Judges what travix-datagram printed against what expected_chip says the conversation holds,
 * returning one fault line per problem. judgeDecode parses the output one JSON object per line and
 * matches each object to a frame of its chip. It matches by sample range when the rendering gives
 * one, otherwise by write word, searching forward from the last match. judgeItem then checks the
 * write, reply, RDSEL, readout and DRVCTRL form. judgeHeader and judgeEncode first let
 * judgedRefusal deal with a failed run, then compare each register's word.
 */
#include "tool_judgement.h"

#include "model/page_word.h"
#include "model/register_words.h"

#include <nlohmann/json.hpp>

#include <regex>
#include <sstream>

namespace travix::test {
namespace {

std::string hex(std::uint32_t word) {
    return hexText(word);
}

std::string frameName(const DrawnFrame& frame) {
    return "frame at " + std::to_string(frame.start) + "-" + std::to_string(frame.end) + " (chip " +
           std::to_string(frame.chip + 1) + ", " + std::to_string(frame.clocks) + " clocks, " +
           (frame.write ? hex(*frame.write) : std::string("write unknown")) + " / " +
           (frame.reply ? hex(*frame.reply) : std::string("reply unknown")) + ")";
}

// sigrok-cli's MISO line read as a write: the tool says so once for the
// whole stream, and the word is the frame's MISO bits.
bool takenAsWriteSaid(const std::string& err) {
    return err.find("without class are taken as MOSI") != std::string::npos;
}

// Each line is parsed on its own, so one bad line becomes a fault and the lines after it are still
// judged.
std::vector<nlohmann::json> objectsOf(const std::string& out, std::vector<std::string>& faults) {
    std::vector<nlohmann::json> objects;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        try {
            objects.push_back(nlohmann::json::parse(line));
        } catch (const nlohmann::json::exception&) {
            faults.push_back("decode printed a line that is no JSON: " + line);
        }
    }
    return objects;
}

std::string formName(const nlohmann::json& form) {
    return form.is_null() ? "null" : form.get<std::string>();
}

void judgeItem(const nlohmann::json& item, const ExpectedTransfer& expected,
               std::vector<std::string>& faults) {
    const DrawnFrame& frame = *expected.frame;
    const std::string at =
        "line " + item.value("line", nlohmann::json(0)).dump() + ", " + frameName(frame) + ": ";
    // When the frame's write is unknown, any word the tool printed is a fault.
    if (item.contains("word") && (!frame.write || item["word"] != *frame.write))
        faults.push_back(at + "the write came out as " + item.value("datagram", "?"));
    if (!item.contains("reply"))
        return;
    const nlohmann::json& reply = item["reply"];
    // A wrong reply word ends the check, because RDSEL and readout taken from the wrong word say
    // nothing.
    if (!frame.reply || reply["word"] != *frame.reply) {
        faults.push_back(at + "the reply came out as " + reply.value("datagram", "?"));
        return;
    }
    // RDSEL is compared only when both the tool and the model know it, and the readout only when
    // they agree on RDSEL; the map converts to a JSON object of name to value.
    if (!reply["rdsel"].is_null() && expected.rdsel) {
        if (reply["rdsel"] != *expected.rdsel)
            faults.push_back(at + "the reply was read with RDSEL " + reply["rdsel"].dump() +
                             ", in effect was " + std::to_string(*expected.rdsel));
        else if (reply["readout"] != nlohmann::json(expected.readout))
            faults.push_back(at + "the readout came out as " + reply["readout"].dump() + ", not " +
                             nlohmann::json(expected.readout).dump());
    }
    // The form is judged only for an expected DRVCTRL of known form against a form the tool
    // actually named.
    if (expected.drvCtrl && expected.form && item.contains("form") && !item["form"].is_null() &&
        formName(item["form"]) != drvCtrlFormName(*expected.form))
        faults.push_back(at + "DRVCTRL read in the " + formName(item["form"]) + " form");
}

} // namespace

std::vector<std::string> judgeDecode(const CommandRun& run, const DrawnCapture& capture,
                                     DecodeForm form) {
    std::vector<std::string> faults;
    const std::vector<nlohmann::json> objects = objectsOf(run.out, faults);
    const bool takenAsWrite = takenAsWriteSaid(run.err);
    // A capture whose last signal is the second chip select holds two chips.
    const int chips = capture.signals.back() == VcdCapture::Cs2 ? 2 : 1;
    std::array<std::vector<ExpectedTransfer>, 2> expected;
    std::array<std::vector<bool>, 2> matched;
    std::array<std::size_t, 2> next{0, 0};
    for (int chip = 0; chip < chips; ++chip) {
        expected[chip] = expectedTransfers(capture, chip);
        matched[chip].assign(expected[chip].size(), false);
    }
    int refusals = 0;
    for (const nlohmann::json& item : objects) {
        if (item.contains("error")) {
            ++refusals;
            continue;
        }
        // Instance "spi-2" is the second chip; anything else, including a missing instance, is the
        // first.
        const int chip = item.value("instance", std::string("spi-1")) == "spi-2" ? 1 : 0;
        if (chip >= chips) {
            faults.push_back("an object of an instance the capture does not have: " + item.dump());
            continue;
        }
        std::vector<ExpectedTransfer>& transfers = expected[chip];
        std::optional<std::size_t> index;
        // With sample ranges the item's first sample picks the frame containing it, searched over
        // all frames: first 150 falls in a frame drawn 100-200.
        if (form.samples && item.contains("samples")) {
            const long first = item["samples"][0];
            for (std::size_t i = 0; i < transfers.size() && !index; ++i)
                if (transfers[i].frame->start <= first && first <= transfers[i].frame->end)
                    index = i;
        } else if (item.contains("word")) {
            // Without ranges the search starts after the previous match, so repeated identical
            // writes pair up in order; a frame with an unknown write never matches.
            for (std::size_t i = next[chip]; i < transfers.size() && !index; ++i)
                if (transfers[i].frame->write == item["word"].get<std::uint32_t>())
                    index = i;
        }
        if (!index) {
            // A MISO line read as a write, said so: the frame's MISO bits.
            bool said = false;
            // Every frame of the capture is tried, whatever its chip. For a 24-bit frame, MISO
            // 0xABCDEF printed as 0xBCDEF also counts, but only if the tool mentioned padding.
            for (const DrawnFrame& frame : capture.frames)
                // A 24-bit frame's MISO bits lose their top four as padding, said too.
                said = said || (takenAsWrite && item.contains("word") &&
                                (item["word"] == frame.miso ||
                                 (frame.clocks == 24 && item["word"] == (frame.miso & 0xFFFFFu) &&
                                  run.err.find("Padding") != std::string::npos)));
            if (!said)
                faults.push_back("line " + item.value("line", nlohmann::json(0)).dump() +
                                 ": a word no frame holds, with no message: " +
                                 item.value("datagram", item.dump()));
            continue;
        }
        // The next word search starts after this frame.
        next[chip] = *index + 1;
        matched[chip][*index] = true;
        judgeItem(item, transfers[*index], faults);
    }
    // Each transfer missing needs a line refused in its stead.
    std::vector<std::string> missing;
    for (int chip = 0; chip < chips; ++chip) {
        for (std::size_t i = 0; i < expected[chip].size(); ++i) {
            // A frame whose write was unknown is not expected in the output, so it is never
            // counted as missing.
            if (!matched[chip][i] && expected[chip][i].frame->write)
                missing.push_back(frameName(*expected[chip][i].frame));
        }
    }
    // Error lines can stand in for missing transfers one for one; with 3 missing and 2 refused,
    // all 3 are reported.
    if (static_cast<int>(missing.size()) > refusals) {
        for (const std::string& frame : missing)
            faults.push_back(frame + ": missing; " + std::to_string(missing.size()) +
                             " transfers missing, " + std::to_string(refusals) + " lines refused");
    }
    if (refusals > 0 && run.err.empty())
        faults.push_back("error objects with nothing on standard error");
    return faults;
}

namespace {

// Why a refusal is fine, or a fault: a run that printed nothing must say why.
bool judgedRefusal(const CommandRun& run, const std::string& command, const ExpectedWords& expected,
                   bool sure, std::vector<std::string>& faults) {
    // A zero status is not a refusal, and the caller goes on to judge the output.
    if (run.status == 0)
        return false;
    if (run.err.empty())
        faults.push_back(command + " failed with status " + std::to_string(run.status) +
                         " and no message");
    if (!run.out.empty())
        faults.push_back(command + " failed and printed words all the same");
    // Complete only when every register was written and no frame was unknown or selected no
    // register; only then may a sure rendering not be refused.
    bool complete = !expected.unknown && !expected.noRegister;
    for (const auto& word : expected.last)
        complete = complete && word.has_value();
    if (sure && complete)
        faults.push_back(command + " refused a conversation that gives every register: " +
                         run.err.substr(0, 300));
    return true;
}

} // namespace

std::vector<std::string> judgeHeader(const CommandRun& run, const ExpectedWords& expected,
                                     bool sure) {
    std::vector<std::string> faults;
    if (judgedRefusal(run, "header", expected, sure, faults))
        return faults;
    // A header built from a stream that holds a no-register word is a fault even when every
    // register's word is right.
    if (expected.noRegister)
        faults.push_back("header wrote a header of a stream with a word that selects no register");
    for (const RegisterId id : AllRegisters) {
        const std::string name(registerInfo(id).name);
        // With name DRVCONF, "#define TRAVIX_DRVCONF UINT32_C(0x0E0010)" gives "0E0010" in
        // match[1].
        const std::regex define("#define TRAVIX_" + name + " UINT32_C\\(0x([0-9A-Fa-f]+)\\)");
        std::smatch match;
        const auto& want = expected.last[static_cast<std::size_t>(id)];
        if (!std::regex_search(run.out, match, define)) {
            faults.push_back("header has no " + name);
        } else if (!want) {
            faults.push_back("header wrote " + name + " " + match[1].str() +
                             ", which the conversation never wrote");
        } else if (std::stoul(match[1].str(), nullptr, 16) != *want) {
            faults.push_back("header wrote " + name + " " + match[1].str() +
                             ", the last write was " + hex(*want));
        }
    }
    return faults;
}

std::array<std::uint32_t, 5> registerFileWords(const std::string& text) {
    std::array<std::uint32_t, 5> words{};
    for (const RegisterId id : AllRegisters) {
        // The name must start the text or a line and be followed by spaces and exactly six
        // uppercase hex digits. A register not found gets 0xFFFFFFFF, which no six-digit word can
        // equal, so it always shows as a mismatch.
        const std::regex line("(^|\\n)" + std::string(registerInfo(id).name) + " +([0-9A-F]{6})");
        std::smatch match;
        words[static_cast<std::size_t>(id)] = std::regex_search(text, match, line)
                                                  ? std::stoul(match[2].str(), nullptr, 16)
                                                  : 0xFFFFFFFF;
    }
    return words;
}

std::vector<std::string> judgeEncode(const CommandRun& run, const ExpectedWords& expected,
                                     const std::array<std::uint32_t, 5>& initial, bool sure) {
    std::vector<std::string> faults;
    if (judgedRefusal(run, "encode --from-file", expected, sure, faults))
        return faults;
    if (expected.noRegister)
        faults.push_back("encode --from-file read a stream with a word that selects no register");
    const std::array<std::uint32_t, 5> words = registerFileWords(run.out);
    for (const RegisterId id : AllRegisters) {
        const std::size_t i = static_cast<std::size_t>(id);
        const auto& last = expected.last[i];
        // A written register is expected as its page's word of the last datagram, and one never
        // written as `initial`.
        const std::uint32_t want = last ? pageWord(DecodedRegister(id, *last)) : initial[i];
        if (words[i] != want)
            faults.push_back("encode --from-file gave " + std::string(registerInfo(id).name) + " " +
                             hex(words[i]) + ", not " + hex(want) +
                             (last ? " (the page's word of " + hex(*last) + ")" : " (initial)"));
    }
    return faults;
}

} // namespace travix::test
