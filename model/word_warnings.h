#pragma once

#include "model/coil_current.h"
#include "model/register_words.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What is dangerous in a datagram about to be sent or found in a capture:
// words that stop the motor, put the chip in test mode, or carry bits the
// chip's settings do not explain. Each client names them in its own way; the
// rule is this one.
namespace travix {

enum class WordWarningKind {
    DriverDisabled,    // CHOPCONF with TOFF 0
    TestMode,          // DRVCONF with TST set
    BitsOfNoSetting,   // bits 19..0 that no setting of the form in effect holds
    BitsAboveDatagram, // bits 31..20 set
};

struct WordWarning {
    WordWarningKind kind;
    std::uint32_t bits;  // the word's bits the warning is about
    std::string message; // "TOFF 0: the driver is disabled"
};

// The set bits of bits 19..0 that no setting holds in the word's register, in
// the form in effect for DRVCTRL (nullopt: not known, so the bits that
// neither form holds) and in the chopper mode the word's CHM selects; 0 for a
// word whose bits 19..17 select no register.
std::uint32_t bitsOfNoSetting(RegisterWord word,
                              std::optional<DrvCtrlForm> drvCtrlForm = DrvCtrlForm::StepDirection);

// The word's warnings, in the order of WordWarningKind; none for a harmless
// word. A word whose bits 19..17 select no register gets only the note on
// bits 31..20: that it selects none is a decoding error of its own.
std::vector<WordWarning>
wordWarnings(RegisterWord word,
             std::optional<DrvCtrlForm> drvCtrlForm = DrvCtrlForm::StepDirection);

} // namespace travix
