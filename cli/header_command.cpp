#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/form_facts.h"
#include "cli/input.h"
#include "model/c_header.h"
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
    explicit LastWords(std::ostream& err) : err_(err) {}

    // The lines of a file, or of standard input for "-"; each bad line is
    // reported.
    void read(std::string_view path, std::istream& in, DatagramReader& reader) {
        readInput(path, in, reader, [this](const InputPlace& place, const LineReading& reading) {
            if (const auto* malformed = std::get_if<MalformedLine>(&reading))
                refuse(place, malformed->message);
            else if (const auto* datagram = std::get_if<LineDatagram>(&reading))
                take(place, *datagram);
        });
    }

    // False when a line was bad.
    bool allRead() const { return allRead_; }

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
    void take(const InputPlace& place, const LineDatagram& line) {
        noteReading(err_, place, line);
        const DecodeResult result = decodeWord(line.datagram.word);
        if (const auto* datagram = std::get_if<DecodedRegister>(&result)) {
            words_[static_cast<std::size_t>(datagram->id)] = datagram->word;
            places_[static_cast<std::size_t>(datagram->id)] = placeText(place);
        } else
            refuse(place, hexText(line.datagram.word) + " selects no register");
    }

    void refuse(const InputPlace& place, std::string_view message) {
        reportAt(err_, place, message);
        allRead_ = false;
    }

    std::ostream& err_;
    std::array<std::optional<RegisterWord>, 5> words_{};
    std::array<std::string, 5> places_;
    bool allRead_ = true;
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
    LastWords words(err);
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
