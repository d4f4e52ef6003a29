#include "cli/starting_words.h"

#include "cli/form_facts.h"
#include "model/register_file.h"

namespace travix::cli {

std::string registerFileOf(const RegisterValues& values, std::optional<RegisterId> only,
                           std::optional<double> senseResistance) {
    RegisterFile file;
    for (RegisterId id : AllRegisters)
        if (!only || *only == id)
            file.word(id) = values.word(id);
    file.senseResistance = senseResistance;
    const EntryCaptions captions = formEntryCaptions();
    return registerFileText(file, &captions);
}

} // namespace travix::cli
