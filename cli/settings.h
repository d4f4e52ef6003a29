#pragma once

#include "cli/tool.h"
#include "model/chip_words.h"
#include "model/datagram_decoding.h"
#include "model/datagram_reader.h"
#include "model/datagram_text.h"
#include "model/register_words.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The settings as the tool reads them: encode's operands, a register's name
// and SETTING=VALUE pairs, and the values of all five registers that they
// change (settings.cpp); the datagrams a command starts from and the register
// file it writes of its settings (starting_words.cpp).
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
//
// encode DRVCTRL PHA=0 CA=248 PHB=1 CB=0: DRVCTRL's coil-current form, which
// the chip reads while the last DRVCONF written has SDOFF set. Its four
// settings are composed alone: a setting of the step/direction form in the
// same call, a missing one or one out of range is a UsageError.
//
// The datagrams a command starts from (--from HEX, --from-file FILE) and the
// register file it writes are encode's, and current's on a configuration.
namespace travix::cli {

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

// nullopt when no operand names a setting of the coil-current form; else the
// DRVCTRL word of the four.
std::optional<RegisterWord> coilCurrentWord(std::span<const std::string_view> settings);

// The chip whose words a --from-file capture gives, as --instance names it;
// nullopt without --instance, for a capture of one chip. --instance without
// --from-file is a UsageError.
std::optional<std::string> chipInstance(const CommandLine& commandLine);

// The starting datagrams: each replaces the settings of the register it
// selects, later ones those of earlier ones.
class StartingWords {
  public:
    // The words of a capture's chip `instance` only, when given (chipInstance).
    StartingWords(RegisterValues& values, std::ostream& err, std::optional<std::string> instance)
        : values_(values), err_(err), chipWords_(std::move(instance)) {}

    // Every --from and --from-file of the command line, in the order given,
    // each file read as decode reads its input, a capture's for one chip only
    // (model/chip_words.h); a register file's RSENSE is kept for a register
    // file written from them. False after a bad line of a --from-file, or
    // when a capture's words are no one chip's (each is reported). Standard
    // input named twice is a UsageError.
    bool loadAll(const CommandLine& commandLine, std::istream& in);

    // The last RSENSE that a file gave.
    std::optional<double> senseResistance() const { return senseResistance_; }

  private:
    // The number-th --from; a word that is no datagram is a mistake on the
    // command line.
    void loadOperand(std::string_view text, std::size_t number);

    // The lines of a file, "-" for standard input; each bad line is reported.
    void loadFile(std::string_view path, std::istream& in, std::optional<int> wordBits);

    // Loads the datagram as the window's page would, with a note when the
    // page holds another word.
    void load(const InputPlace& place, const DecodedRegister& datagram);

    RegisterValues& values_;
    std::ostream& err_;
    ChipWords chipWords_;
    std::optional<double> senseResistance_;
};

// The registers' words as a register file, with the settings of each in a
// comment: all five, or the one register asked for.
std::string registerFileOf(const RegisterValues& values, std::optional<RegisterId> only,
                           std::optional<double> senseResistance);

} // namespace travix::cli
