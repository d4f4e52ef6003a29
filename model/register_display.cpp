#include "model/register_display.h"

#include "model/register_words.h"

namespace travix {

DisplayTexts displayTexts(RegisterWord word) {
    // The space keeps the digits off the fields' sunken border.
    return {' ' + hexText(word), ' ' + IntToBinStr(word, DatagramBits)};
}

} // namespace travix
