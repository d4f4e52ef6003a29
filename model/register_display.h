#pragma once

#include "model/field_layout.h"

#include <string>

// The register display's row of a word, as the window and the page show it.
namespace travix {

struct DisplayTexts {
    std::string hex;    // " 080180": one space, then hexText(word)
    std::string binary; // " 10000000000110000000": one space, then the DatagramBits digits
};

DisplayTexts displayTexts(RegisterWord word);

} // namespace travix
