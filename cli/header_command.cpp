/*
 * Runs the header command: datagrams are read from each named file, or standard input when none is
 * named, into one ChipWords. The last word of each of the five registers is required; warnings on
 * those words are reported; then cHeaderText makes the output from the five words and the form's
 * entry captions. The --prefix value is checked before any input is read. With --strict any
 * warning fails the command before anything is written; without it the warnings are only reported.
 */
#include "cli/chip_input.h"
#include "cli/form_facts.h"
#include "cli/input.h"
#include "cli/messages.h"
#include "cli/result_output.h"
#include "cli/streams.h"
#include "cli/tool.h"
#include "model/c_header.h"
#include "model/chip_words.h"
#include "model/coil_current.h"
#include "model/text_rules.h"
#include "model/word_warnings.h"

#include <algorithm>
#include <array>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace travix::cli {
namespace {

// The five words, or nullopt after reporting the registers the input lacks.
std::optional<std::array<RegisterWord, 5>> allFive(const ChipWords& words, std::ostream& err) {
    std::array<RegisterWord, 5> all{};
    std::string missing;
    for (RegisterId id : AllRegisters) {
        if (const std::optional<PlacedWord>& word = words.last(id))
            all[static_cast<std::size_t>(id)] = word->word;
        else
            missing += (missing.empty() ? "" : ", ") + std::string(registerInfo(id).name);
    }
    if (missing.empty())
        return all;
    reportError(err, "the input holds no datagram of " + missing +
                         "; a header holds all five registers (encode --register-file "
                         "writes all five)");
    return std::nullopt;
}

// The warnings on the words that go into the header, each with the place it
// was read at; true when there are none.
// DRVCTRL is read in the form the header's DRVCONF sets.
bool reportWarnings(const ChipWords& words, bool strict, std::ostream& err) {
    bool none = true;
    // The DRVCONF word is dereferenced unchecked; runHeader calls this only after allFive has
    // found all five registers.
    const DrvCtrlForm form = drvCtrlFormAfter(words.last(RegisterId::DrvConf)->word);
    for (RegisterId id : AllRegisters) {
        const std::optional<PlacedWord>& word = words.last(id);
        if (!word)
            continue;
        const std::vector<WordWarning> warnings = wordWarnings(word->word, form);
        // Warnings of every register are reported, not only those up to the first register that
        // has any.
        none &= warnings.empty();
        reportWordWarnings(err, word->place, hexText(word->word), warnings, strict);
    }
    return none;
}

} // namespace

ExitStatus runHeader(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                     std::ostream& err) {
    const CommandLine commandLine(args, commandNamed("header").options);
    const ResultOutput output(commandLine);
    std::vector<std::string_view> paths = commandLine.operands();
    if (paths.empty())
        paths.push_back(StandardInputOperand);
    // Standard input can be consumed only once, so a second "-" is a usage error.
    if (std::count(paths.begin(), paths.end(), StandardInputOperand) > 1)
        throw UsageError("standard input (-) can be read only once");
    std::optional<std::string> prefix;
    if (const std::optional<std::string_view> given = commandLine.value("--prefix")) {
        // A prefix the header cannot use is refused before any input is read.
        if (const std::optional<std::string> problem = headerPrefixProblem(*given))
            throw UsageError("--prefix " + quoted(*given) + ": " + *problem);
        prefix = std::string(*given);
    }
    const std::optional<std::string_view> csv = commandLine.value("--csv");

    // Each file is read on its own, so that each may start with its CSV header.
    std::optional<std::string> instance;
    if (const std::optional<std::string_view> given = commandLine.value("--instance"))
        instance = std::string(*given);
    ChipWords words(std::move(instance));
    const std::optional<int> wordBits = wordSizeOption(commandLine);
    for (std::string_view path : paths) {
        DatagramReader reader = writesReader(csv, wordBits);
        // The callback ignores each reading; only the words collected into `words` are used.
        readChipWords(path, in, reader, words, err, [](const InputPlace&, const ChipReading&) {});
    }
    if (!chipWordsRead(words, "whose header to write", err))
        return ExitStatus::Failure;
    const std::optional<std::array<RegisterWord, 5>> all = allFive(words, err);
    if (!all)
        return ExitStatus::Failure;
    const bool strict = commandLine.has("--strict");
    // Warnings are reported in either mode; only --strict turns them into a failure, and that
    // failure comes before any output.
    if (!reportWarnings(words, strict, err) && strict)
        return ExitStatus::Failure;
    output.write(out, cHeaderText(*all, formEntryCaptions(), prefix));
    return ExitStatus::Success;
}

} // namespace travix::cli
