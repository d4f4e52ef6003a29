/*
 * Judges the protocol decoder's sigrok-cli output against what each chip truly holds after every
 * drawn frame. annotationsOf parses the text lines into annotations with a start sample, an end
 * sample, a kind and the quoted texts. judgeDecoder walks each chip's expected transfers and
 * gathers the annotations that start inside that frame. A frame overlapped by any warning is
 * passed over. Otherwise it needs exactly one matching write and one matching reply, a DRVCTRL
 * write not labelled in the other form, and any claimed readout equal to the one RDSEL selects.
 * Each mismatch becomes a fault line that names the frame.
 */
#include "decoder_judgement.h"

#include "expected_chip.h"

#include "model/register_words.h"

#include <regex>
#include <sstream>

namespace travix::test {
namespace {

struct Annotation {
    long ss;
    long es;
    std::string kind;
    std::vector<std::string> texts;
};

// "12-72 travix-1: reply: "text" "text"", the instance's number dropped.
std::vector<Annotation> annotationsOf(const std::string& lines) {
    // Rows that do not match, such as lines from other decoders, are skipped. Rows with no quoted
    // text are dropped too, so texts[0] always exists for later use.
    static const std::regex line("^([0-9]+)-([0-9]+) travix-[0-9]+: ([a-z-]+):(.*)$");
    static const std::regex text(" \"([^\"]*)\"");
    std::vector<Annotation> annotations;
    std::istringstream in(lines);
    for (std::string row; std::getline(in, row);) {
        std::smatch match;
        if (!std::regex_match(row, match, line))
            continue;
        Annotation annotation{std::stol(match[1]), std::stol(match[2]), match[3], {}};
        const std::string texts = match[4];
        for (auto it = std::sregex_iterator(texts.begin(), texts.end(), text);
             it != std::sregex_iterator(); ++it)
            annotation.texts.push_back((*it)[1]);
        if (!annotation.texts.empty())
            annotations.push_back(std::move(annotation));
    }
    return annotations;
}

std::optional<std::uint32_t> wordIn(const std::string& text) {
    // The first run of exactly six uppercase hex digits standing alone: "0E55EA" gives 0x0E55EA.
    // Lowercase or five-digit words give nullopt, which never equals a frame's word.
    static const std::regex word("\\b([0-9A-F]{6})\\b");
    std::smatch match;
    if (!std::regex_search(text, match, word))
        return std::nullopt;
    return std::stoul(match[1].str(), nullptr, 16);
}

std::string frameName(const DrawnFrame& frame) {
    return "frame at " + std::to_string(frame.start) + "-" + std::to_string(frame.end) + " (chip " +
           std::to_string(frame.chip + 1) + ", " + std::to_string(frame.clocks) + " clocks, " +
           (frame.write ? hexText(*frame.write) : std::string("write unknown")) + " / " +
           (frame.reply ? hexText(*frame.reply) : std::string("reply unknown")) + ")";
}

// Only the start sample decides, inclusive at both ends. An annotation starting at frame.end still
// belongs to this frame.
bool within(const Annotation& annotation, const DrawnFrame& frame) {
    return frame.start <= annotation.ss && annotation.ss <= frame.end;
}

} // namespace

std::vector<std::string> judgeDecoder(const CommandRun& run, const DrawnCapture& capture) {
    std::vector<std::string> faults;
    if (run.status != 0)
        faults.push_back("sigrok-cli failed with status " + std::to_string(run.status) + ": " +
                         run.err.substr(0, 300));
    if (run.err.find("Traceback") != std::string::npos)
        faults.push_back("the decoder raised: " + run.err.substr(run.err.find("Traceback"), 600));
    const std::vector<Annotation> annotations = annotationsOf(run.out);
    // drawConversation appends Cs2 last only for two chips.
    const int chips = capture.signals.back() == VcdCapture::Cs2 ? 2 : 1;
    for (int chip = 0; chip < chips; ++chip) {
        for (const ExpectedTransfer& expected : expectedTransfers(capture, chip)) {
            const DrawnFrame& frame = *expected.frame;
            bool warned = false;
            std::vector<const Annotation*> writes, replies, readouts;
            for (const Annotation& annotation : annotations) {
                // Overlap uses both ends, so a warning that begins before the frame still silences
                // it.
                const bool overlaps = annotation.ss <= frame.end && frame.start <= annotation.es;
                if (annotation.kind == "warning" && overlaps)
                    warned = true;
                if (!within(annotation, frame) || annotation.texts[0].starts_with("Far chip"))
                    continue;
                if (annotation.kind == "write")
                    writes.push_back(&annotation);
                else if (annotation.kind == "reply")
                    replies.push_back(&annotation);
                else if (annotation.kind == "readout")
                    readouts.push_back(&annotation);
            }
            // A warning counts as a refusal, and the frame's annotations go unchecked.
            if (warned)
                continue;
            const std::string at = frameName(frame) + ": ";
            if (frame.write && writes.size() != 1)
                faults.push_back(at + std::to_string(writes.size()) +
                                 " write annotations and no warning");
            for (const Annotation* write : writes) {
                const std::string& text = write->texts[0];
                // A write annotation on a frame whose write is unknown (fewer than 20 clocks) is a
                // fault as well.
                if (!frame.write || wordIn(text) != frame.write)
                    faults.push_back(at + "the write came out as \"" + text + "\", no warning");
                else if (expected.drvCtrl && expected.form) {
                    // If the expected form is CoilCurrent, a write text ending in StepDirection's
                    // name is a fault, and the other way round.
                    const std::string other(drvCtrlFormName(
                        *expected.form == DrvCtrlForm::CoilCurrent ? DrvCtrlForm::StepDirection
                                                                   : DrvCtrlForm::CoilCurrent));
                    if (text.ends_with(other))
                        faults.push_back(at + "DRVCTRL read in the wrong form: \"" + text + "\"");
                }
            }
            if (frame.reply && replies.size() != 1)
                faults.push_back(at + std::to_string(replies.size()) +
                                 " reply annotations and no warning");
            for (const Annotation* reply : replies) {
                if (!frame.reply || wordIn(reply->texts[0]) != frame.reply)
                    faults.push_back(at + "the reply came out as \"" + reply->texts[0] +
                                     "\", no warning");
            }
            // A readout the decoder claims must be the one in effect.
            std::map<std::string, int> shown;
            bool claimed = false;
            for (const Annotation* readout : readouts) {
                const std::string& text = readout->texts[0];
                // Readouts marked unknown or none, and any without a second text, claim nothing.
                if (text.starts_with("Readout unknown") || text.starts_with("No readout") ||
                    readout->texts.size() < 2)
                    continue;
                const std::string& pair = readout->texts[1];
                const auto equals = pair.find('=');
                if (equals == std::string::npos)
                    continue;
                claimed = true;
                // The second text "NAME=value" is split at '='. A later readout with the same name
                // overwrites the earlier one.
                shown[pair.substr(0, equals)] = std::stoi(pair.substr(equals + 1));
            }
            // Map equality needs the same names with the same values. The check is made only when
            // RDSEL is known for this transfer.
            if (claimed && expected.rdsel && shown != expected.readout)
                faults.push_back(at + "a readout other than the one RDSEL " +
                                 std::to_string(*expected.rdsel) + " selects");
        }
    }
    return faults;
}

} // namespace travix::test
