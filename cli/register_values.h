#pragma once

#include "model/datagram_decoding.h"
#include "model/datagram_text.h"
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

    // Every setting the datagram gives, as the window's page takes it
    // (model/page_word.h); the settings of the chopper mode it does not
    // select keep their values.
    void load(const DecodedRegister& datagram);

    RegisterWord word(RegisterId id) const;

  private:
    std::array<std::vector<int>, AllRegisters.size()> values_;
};

} // namespace travix::cli
