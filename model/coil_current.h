#pragma once

#include "model/datagram_decoding.h"
#include "model/register_words.h"

#include <span>
#include <string_view>

// DRVCTRL's coil-current form: while the last DRVCONF written has SDOFF set,
// the step/direction input is off and a DRVCTRL datagram sets the two coils'
// currents directly. Read and composed through coilCurrentLayout(), as a
// register's settings are through its layout.
namespace travix {

// The two forms of a DRVCTRL datagram.
enum class DrvCtrlForm { StepDirection, CoilCurrent };

// The form's name, as the tool and the protocol decoder print it.
constexpr std::string_view drvCtrlFormName(DrvCtrlForm form) {
    return form == DrvCtrlForm::CoilCurrent ? "coil current" : "step/direction";
}

// The form in which the chip reads DRVCTRL after this DRVCONF word: coil
// current while its SDOFF is set.
DrvCtrlForm drvCtrlFormAfter(RegisterWord drvConf);

// Whether the setting is one of coilCurrentLayout()'s.
bool isCoilCurrentSetting(const FieldLayout& layout);

// A DRVCTRL datagram read in its coil-current form.
struct CoilCurrentDatagram {
    explicit CoilCurrentDatagram(RegisterWord word);

    RegisterWord word;
    // PHA, CA, PHB, CB, in the layout's order.
    Assignments assignments;
};

// The DRVCTRL word of the settings' values, one per entry of
// coilCurrentLayout() and in that order. Each code is confined to its own
// bits, so a value outside its range never spills into a neighbouring field.
// Throws std::invalid_argument when the number of values does not match.
RegisterWord composeCoilCurrent(std::span<const int> values);

} // namespace travix
