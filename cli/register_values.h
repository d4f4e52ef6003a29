#pragma once

#include "model/datagram_decoding.h"
#include "model/register_words.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// The settings of all five registers, as the window's pages hold them: the
// window's initial settings to start with, then settings given by name or
// datagrams loaded as the window's decoder loads them.
namespace travix::cli {

class RegisterValues {
  public:
    RegisterValues();

    // index: the setting's position in registerLayout(id).
    void set(RegisterId id, std::size_t index, int value);
    // The setting of that control, in whichever register holds it.
    void set(std::string_view control, int value);
    int value(RegisterId id, std::size_t index) const;

    // Every setting the datagram gives; the settings of the chopper mode it
    // does not select keep their values, as on the window's page.
    void load(const DecodedRegister& datagram);

    RegisterWord word(RegisterId id) const;

  private:
    std::array<std::vector<int>, AllRegisters.size()> values_;
};

// A word as the register display shows it: six hexadecimal and twenty binary
// digits, "080180 10000000000110000000".
std::string displayLine(RegisterWord word);

} // namespace travix::cli
