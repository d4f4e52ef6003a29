#pragma once

#include "model/register_file_reader.h"
#include "model/window_messages.h"

#include <string_view>
#include <vector>

// What opening a register file does, as the window and the page both open
// one: all or nothing, everything read and checked before the first control
// changes.
namespace travix {

struct RegisterFileOpening {
    // None: the file loads at once. Error: the file is refused and nothing
    // loads. Warning that asks: some word shows otherwise on its page than the
    // file has it, and the file loads only if the user goes on.
    Message message;
    // The words to load when the file loads, in RegisterId order; each goes
    // through the decoder panel's path without its note.
    std::vector<RegisterWord> words;
    // Whether RSense is to be set, to senseResistance, when the file loads.
    bool setsSenseResistance = false;
    double senseResistance = 0;

    bool loads() const { return message.kind != MessageKind::Error; }
};

// The file read (a refusal, or what the file holds), checked against RSense's
// limits, the form's (equal limits are none). `shownPath` names the file as
// the user sees it, in the messages this adds:
//   "<refusal>\nNothing was loaded."
//   "<path>: RSENSE 1001 lies outside the range of RSense, 0 to 1000 ohms.\nNothing was loaded."
//   "<path> holds words that the pages cannot show as they are:\n
//    DRVCTRL 03FFFF shows as 000309. This can also be coil current data.\n
//    Load the file anyway?"
RegisterFileOpening registerFileOpening(std::string_view shownPath, const RegisterFileRead& read,
                                        double leastSenseResistance,
                                        double greatestSenseResistance);

} // namespace travix
