#pragma once

#include "conversation_capture.h"

#include "model/coil_current.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What a reader that knows every frame's truth reads in one chip's frames,
// through the model's conversation: the RDSEL each reply is read with, the
// readout, and the form of a DRVCTRL write. A frame whose datagram is
// unknown may have been a DRVCONF, so what is in effect is unknown after it.
namespace travix::test {

struct ExpectedTransfer {
    const DrawnFrame* frame;
    std::optional<int> rdsel;
    std::map<std::string, int> readout; // empty without RDSEL or at RDSEL 3
    bool drvCtrl = false;
    std::optional<DrvCtrlForm> form; // of a DRVCTRL write, when known
};

// The frames of `chip`, in order.
std::vector<ExpectedTransfer> expectedTransfers(const DrawnCapture& capture, int chip);

// The last datagram of each register that the chip latched, in the model's
// register order; nullopt for a register never written. `unknown` tells
// whether a frame's datagram could not be known, `noRegister` whether a
// datagram selected no register.
struct ExpectedWords {
    std::array<std::optional<std::uint32_t>, 5> last{};
    bool unknown = false;
    bool noRegister = false;
};

ExpectedWords expectedWords(const DrawnCapture& capture, int chip);

} // namespace travix::test
