#include "cli/form_facts.h"
#include "cli/input.h"
#include "cli/messages.h"
#include "cli/tool.h"
#include "model/c_header.h"
#include "model/capture_transfers.h"
#include "model/datagram_decoding.h"
#include "model/text_rules.h"
#include "model/word_warnings.h"

#include <algorithm>
#include <array>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace travix::cli {
namespace {

// The last word of each register in the datagram lines of the input.
class LastWords {
  public:
    // The words of the capture's chip `instance` only, when given.
    LastWords(std::ostream& err, std::optional<std::string_view> instance)
        : err_(err), instance_(instance) {}

    // The lines of a file, or of standard input for "-"; each bad line is
    // reported.
    void read(std::string_view path, std::istream& in, DatagramReader& reader) {
        readInputTransfers(path, in, reader,
                           [this](const InputPlace& place, const PairedReading& paired) {
                               if (const auto* transfer = std::get_if<CaptureTransfer>(&paired)) {
                                   takeTransfer(place, *transfer);
                                   return;
                               }
                               const LineReading& reading = std::get<LineReading>(paired);
                               if (const auto* malformed = std::get_if<MalformedLine>(&reading))
                                   refuse(place, malformed->message);
                               else if (const auto* datagram = std::get_if<LineDatagram>(&reading))
                                   take(place, *datagram);
                           });
    }

    // False when a line was bad, or the capture's chips leave the words to
    // take unclear; each reason reported.
    bool allRead() const {
        if (!instance_ && instances_.size() > 1) {
            std::string names;
            for (const std::string& name : instances_)
                names += (names.empty() ? "" : ", ") + name;
            reportError(err_, "the capture holds the words of several chips (" + names +
                                  "): give --instance NAME, the one whose header to write");
            return false;
        }
        if (instance_ && !seenInstance_) {
            reportError(err_, "the input holds no line of the instance " + quoted(*instance_));
            return false;
        }
        return allRead_;
    }

    // The five words, or nullopt after reporting the registers the input lacks.
    std::optional<std::array<RegisterWord, 5>> all() const {
        std::array<RegisterWord, 5> words{};
        std::string missing;
        for (RegisterId id : AllRegisters) {
            if (const std::optional<RegisterWord> word = words_[static_cast<std::size_t>(id)])
                words[static_cast<std::size_t>(id)] = *word;
            else
                missing += (missing.empty() ? "" : ", ") + std::string(registerInfo(id).name);
        }
        if (missing.empty())
            return words;
        reportError(err_, "the input holds no datagram of " + missing +
                              "; a header holds all five registers (encode --register-file "
                              "writes all five)");
        return std::nullopt;
    }

    // The warnings on the words that go into the header, each with the
    // place it was read at; true when there are none.
    bool reportWarnings(bool strict) const {
        bool none = true;
        for (std::size_t i = 0; i < words_.size(); ++i) {
            if (!words_[i])
                continue;
            const std::vector<WordWarning> warnings = wordWarnings(*words_[i]);
            none &= warnings.empty();
            reportWordWarnings(err_, places_[i], hexText(*words_[i]), warnings, strict);
        }
        return none;
    }

  private:
    void takeTransfer(const InputPlace& place, const CaptureTransfer& transfer) {
        if (std::find(instances_.begin(), instances_.end(), transfer.instance) == instances_.end())
            instances_.push_back(transfer.instance);
        if (instance_ && transfer.instance != *instance_)
            return;
        seenInstance_ = true;
        if (transfer.classlessWrite) {
            // Said once; every such line leaves the header unwritten.
            if (!refusedClassless_)
                reportAt(err_, place, ClasslessTransferRefusal);
            refusedClassless_ = true;
            allRead_ = false;
            return;
        }
        if (transfer.write)
            takeWord(place, *transfer.write);
    }

    void takeWord(const InputPlace& place, std::uint32_t word) {
        const DecodeResult result = decodeWord(word);
        if (const auto* datagram = std::get_if<DecodedRegister>(&result)) {
            words_[static_cast<std::size_t>(datagram->id)] = datagram->word;
            places_[static_cast<std::size_t>(datagram->id)] = placeText(place);
        } else
            refuse(place, hexText(word) + " selects no register");
    }

    void take(const InputPlace& place, const LineDatagram& line) {
        noteReading(err_, place, line);
        takeWord(place, line.datagram.word);
    }

    void refuse(const InputPlace& place, std::string_view message) {
        reportAt(err_, place, message);
        allRead_ = false;
    }

    std::ostream& err_;
    std::optional<std::string_view> instance_;
    std::vector<std::string> instances_; // of the capture's lines, in order
    bool seenInstance_ = false;
    std::array<std::optional<RegisterWord>, 5> words_{};
    std::array<std::string, 5> places_;
    bool allRead_ = true;
    bool refusedClassless_ = false;
};

} // namespace

ExitStatus runHeader(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                     std::ostream& err) {
    const CommandLine commandLine(args, commandNamed("header").options);
    std::vector<std::string_view> paths = commandLine.operands();
    if (paths.empty())
        paths.push_back(StandardInputOperand);
    if (std::count(paths.begin(), paths.end(), StandardInputOperand) > 1)
        throw UsageError("standard input (-) can be read only once");
    std::optional<std::string> prefix;
    if (const std::optional<std::string_view> given = commandLine.value("--prefix")) {
        if (const std::optional<std::string> problem = headerPrefixProblem(*given))
            throw UsageError("--prefix " + quoted(*given) + ": " + *problem);
        prefix = std::string(*given);
    }
    const std::optional<std::string_view> csv = commandLine.value("--csv");

    // Each file is read on its own, so that each may start with its CSV header.
    LastWords words(err, commandLine.value("--instance"));
    for (std::string_view path : paths) {
        DatagramReader reader = inputReader(csv);
        words.read(path, in, reader);
    }
    if (!words.allRead())
        return ExitStatus::Failure;
    const std::optional<std::array<RegisterWord, 5>> all = words.all();
    if (!all)
        return ExitStatus::Failure;
    const bool strict = commandLine.has("--strict");
    if (!words.reportWarnings(strict) && strict)
        return ExitStatus::Failure;
    out << cHeaderText(*all, formEntryCaptions(), prefix);
    return ExitStatus::Success;
}

} // namespace travix::cli
