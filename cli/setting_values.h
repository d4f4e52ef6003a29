#pragma once

#include "model/datagram_decoding.h"
#include "model/datagram_text.h"
#include "model/register_words.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The settings as the tool reads and prints them: encode's operands, a
// register's name and SETTING=VALUE pairs, and the values of all five
// registers that they change.
//
// Registers are named DRVCTRL, CHOPCONF, SMARTEN, SGCSCONF and DRVCONF in any
// case, and SGSCONF, the register display's spelling, for SGCSCONF. A setting
// is named by its control (CbDrvCtrlMRes) or its field (MRES), in any case.
// A list value is an entry's caption first, since for lists such as MRES the
// captions are the numbers a user means ("256" is the entry "256", index 8);
// a caption with a unit may be typed as its number ("TBL=36" for "36 clocks",
// "VSENSE=165" for "165mV") and "\u00B5s" as "us". "#N" always gives the index
// N. A plain number that is no caption is taken as an index only in lists
// whose captions are no numbers ("TS2G=2"), so that "MRES=1" and "TBL=2" are
// errors rather than silently the entries "2" and "36 clocks".
// "code:N" gives the setting whose field holds the code N, for every kind of
// setting (MRES=code:8 is "Fullstep"); N must fit the field's width.
// Every failure is a UsageError whose message lists what would be accepted.
namespace travix::cli {

// A setting's value as the tool prints it, which reads back as the same
// value: a number for a check box or a spin box and for a list whose
// captions are no numbers, "#N" for a list whose captions are (MRES=2 is the
// entry "2", index 1, so its index 2 is written "#2").
std::string valueText(const Setting& setting, int value);

struct SettingAssignment {
    RegisterId id;
    std::size_t index; // the setting's position in registerLayout(id)
    int value;
};

// "SETTING=VALUE" for a setting of register id.
SettingAssignment parseAssignment(RegisterId id, std::string_view text);

// "SETTING=VALUE" for a setting of whichever register has it (each field and
// control name belongs to one register only).
SettingAssignment parseAssignment(std::string_view text);

// The settings of all five registers, as the window's pages hold them: the
// window's initial settings to start with, then settings given by name or
// datagrams loaded as the window's decoder loads them.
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
