/*
 * Turns the result of reading a register file into what opening it does. A refusal, or an RSENSE
 * outside the allowed range, gives an error message and nothing else. Otherwise every word the
 * file holds is collected in RegisterId order, along with the sense resistance when the file has
 * one. Words whose page would compose a different word are listed in a warning that asks whether
 * to load anyway.
 */
#include "model/register_file_opening.h"

#include "model/decimal_spin_text.h"
#include "model/page_word.h"

#include <string>
#include <variant>

namespace travix {
namespace {

constexpr std::string_view NothingLoaded = "\nNothing was loaded.";

// The returned opening carries only the error message, with no words collected.
RegisterFileOpening refused(std::string text) {
    RegisterFileOpening opening;
    opening.message = message(MessageKind::Error, std::move(text) + std::string(NothingLoaded));
    return opening;
}

// A line of the question for a word its page does not hold as it is.
std::string inexactLine(const DecodedRegister& datagram) {
    std::string line = std::string(registerInfo(datagram.id).name) + ' ' + hexText(datagram.word) +
                       " shows as " + hexText(pageWord(datagram)) + '.';
    if (datagram.maybeCoilCurrent)
        line += ' ' + std::string(CoilCurrentNote);
    return line;
}

} // namespace

RegisterFileOpening registerFileOpening(std::string_view shownPath, const RegisterFileRead& read,
                                        double leastSenseResistance,
                                        double greatestSenseResistance) {
    if (const auto* refusal = std::get_if<RegisterFileRefusal>(&read))
        return refused(refusal->message);
    const auto& file = std::get<RegisterFile>(read);
    // The range check runs before any word is collected, so an out-of-range RSENSE refuses the
    // whole file, words included; a file without RSENSE skips the check.
    if (file.senseResistance &&
        !decimalSpinAdmits(*file.senseResistance, leastSenseResistance, greatestSenseResistance))
        return refused(std::string(shownPath) + ": " + std::string(SenseResistanceName) + ' ' +
                       senseResistanceText(*file.senseResistance) +
                       " lies outside the range of RSense, " +
                       senseResistanceText(leastSenseResistance) + " to " +
                       senseResistanceText(greatestSenseResistance) + " ohms.");

    RegisterFileOpening opening;
    std::string inexact;
    for (RegisterId id : AllRegisters) {
        const std::optional<RegisterWord> word = file.word(id);
        if (!word)
            continue;
        const DecodedRegister datagram(id, *word);
        // An inexact word is still collected, because the warning only asks. Its lines follow
        // RegisterId order, and each ends in a newline.
        if (!pageHoldsExactly(datagram))
            inexact += inexactLine(datagram) + '\n';
        opening.words.push_back(*word);
    }
    if (file.senseResistance) {
        opening.setsSenseResistance = true;
        opening.senseResistance = *file.senseResistance;
    }
    // A message is set here only when at least one word is inexact.
    if (!inexact.empty())
        opening.message = message(MessageKind::Warning,
                                  std::string(shownPath) +
                                      " holds words that the pages cannot show as they are:\n" +
                                      inexact + "Load the file anyway?",
                                  true);
    return opening;
}

} // namespace travix
