#include "cli/help_texts.h"

#include "cli/form_facts.h"
#include "model/datagram_decoding.h"
#include "model/motor_current.h"
#include "model/register_words.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace travix::cli {
namespace {

constexpr std::size_t LineWidth = 79;
constexpr std::size_t FieldColumn = 8;
constexpr std::size_t ControlColumn = 28;

std::string padded(std::string_view text, std::size_t width) {
    std::string line(text);
    line.resize(std::max(width, text.size() + 1), ' ');
    return line;
}

// The values a setting takes, as words for wrapping: 0|1, a range, or the
// entries' captions with their indexes.
std::vector<std::string> valueWords(const Setting& setting) {
    switch (setting.kind) {
    case SettingKind::Check:
        return {"0|1"};
    case SettingKind::Spin:
        return {std::to_string(setting.minimum) + ".." + std::to_string(setting.maximum)};
    case SettingKind::List:
        break;
    }
    std::vector<std::string> words;
    const auto captions = entryCaptions(setting);
    for (std::size_t i = 0; i < captions.size(); ++i)
        words.push_back("#" + std::to_string(i) + "=\"" + std::string(captions[i]) + "\"");
    return words;
}

// "    FIELD   CONTROL   VALUES", the values wrapped under each other.
std::string settingLines(const Setting& setting) {
    std::string text =
        "    " + padded(setting.field, FieldColumn) + padded(setting.control, ControlColumn);
    const std::size_t valueIndent = text.size();
    std::size_t column = valueIndent;
    bool firstWord = true;
    for (const std::string& word : valueWords(setting)) {
        if (!firstWord && column + 1 + word.size() > LineWidth) {
            text += "\n" + std::string(valueIndent, ' ');
            column = valueIndent;
        } else if (!firstWord) {
            text += ' ';
            ++column;
        }
        text += word;
        column += word.size();
        firstWord = false;
    }
    return text + "\n";
}

// The texts name the model's facts by placeholders, so that no number the
// model owns is copied into them.
std::string withModelFacts(std::string text) {
    const std::pair<std::string_view, std::string> facts[] = {
        {"@DatagramBits@", std::to_string(DatagramBits)},
        {"@LargestCurrentScale@", std::to_string(largestCurrentScale())},
        {"@CurrentScaleSteps@", std::to_string(largestCurrentScale() + 1)},
        {"@HighSenseMillivolts@", std::to_string(senseMillivoltsOf(HighSenseRange))},
        {"@LowSenseMillivolts@", std::to_string(senseMillivoltsOf(LowSenseRange))},
        {"@CoilCurrentNote@", std::string(CoilCurrentNote)},
    };
    for (const auto& [placeholder, fact] : facts) {
        for (std::size_t at; (at = text.find(placeholder)) != std::string::npos;)
            text.replace(at, placeholder.size(), fact);
    }
    return text;
}

std::string settingsOfEveryRegister() {
    std::string text;
    for (RegisterId id : AllRegisters) {
        text += "  " + std::string(registerInfo(id).name) + "\n";
        for (const FieldLayout& layout : registerLayout(id))
            text += settingLines(layout.setting);
    }
    return text;
}

} // namespace

std::string toolHelp() {
    return withModelFacts(R"(Usage: travix-datagram COMMAND [ARGUMENT ...]
       travix-datagram --help | --version

Composes and decodes the @DatagramBits@-bit SPI datagrams of the five write registers of
the Travix stepper-motor driver, and computes its motor current.

Commands:
  decode [--json] [HEX ...]
      show the settings that datagrams hold
  encode REGISTER [SETTING=VALUE ...]
      compose the datagram of a register
  current --rsense OHMS (--cs N --vsense @HighSenseMillivolts@|@LowSenseMillivolts@ | --rms AMPS | --peak AMPS)
      the motor current of a setting, or the setting for a current

Run "travix-datagram COMMAND --help" for the details of a command.

Exit status: 0 success; 1 a datagram that does not parse, or a current that no
setting reaches; 2 a mistake on the command line.
)");
}

std::string decodeHelp() {
    return withModelFacts(R"(Usage: travix-datagram decode [--json] [HEX ...]

Decodes each datagram HEX or, with none given, one datagram per line of
standard input. A datagram is a hexadecimal number of at most FFFFFFFF, digits
in either case, optionally written with 0x before them; white space around it
is ignored, and so are blank lines and everything from "#" to the end of a
line. Bits 19..17 select the register; bits 31..20 are ignored.

For each datagram it prints the register and every setting the datagram gives:
field, control, value and, for a list, the caption of its entry. A DRVCTRL
datagram with any of bits 17..10 or 7..4 set carries the note
"@CoilCurrentNote@".

  --json  one JSON object per datagram, one per line:
          {"datagram":"080180","word":524672,"register":"CHOPCONF",
           "settings":{"TBL":{"control":"CbChopConfTbl","value":0,
           "caption":"16 clocks"},...}}
          "register" is null for a datagram that selects no register; DRVCTRL
          adds "coilCurrent" and, when that is true, "note".

A datagram that does not parse is reported on standard error with its line (or
argument) number; the others are still decoded, and the exit status is 1.
)");
}

std::string encodeHelp() {
    return R"(Usage: travix-datagram encode REGISTER [SETTING=VALUE ...]

Composes the datagram of REGISTER from the window's initial settings with the
given ones applied, and prints it as the register display shows it: six
hexadecimal and twenty binary digits, e.g. "080180 10000000000110000000".

REGISTER  DRVCTRL, CHOPCONF, SMARTEN, SGCSCONF (or SGSCONF) or DRVCONF, in any
          case.
SETTING   the field name (MRES, TOFF, SGT, ...) or the window's control name
          (CbDrvCtrlMRes, ...), in any case.
VALUE     for a check box 0 or 1 (also off/on, false/true, no/yes); for a spin
          box an integer in its range; for a list the caption of an entry as
          the window shows it (case and repeated spaces do not matter), or #N
          for the entry with index N.
          A caption comes first: MRES=256 is the entry "256" (index 8), the
          same as MRES=#8. In lists whose captions are numbers (MRES, SEDN,
          SEUP) a number must be a caption; in the others a number that is no
          caption is an index (TBL=2 is the same as TBL=#2).

In CHOPCONF only the settings of the chopper mode that CHM selects reach the
word; a value given for the other mode is noted on standard error.

An unknown register or setting, or a value that the setting does not take, is
an error (exit status 2) and nothing is printed on standard output.

Settings and their values (#index="caption" for lists):
)" + settingsOfEveryRegister();
}

std::string currentHelp() {
    return withModelFacts(
        R"(Usage: travix-datagram current --rsense OHMS --cs N --vsense @HighSenseMillivolts@|@LowSenseMillivolts@
       travix-datagram current --rsense OHMS --rms AMPS
       travix-datagram current --rsense OHMS --peak AMPS

With --cs and --vsense: the RMS and peak coil current that the sense resistor
RSENSE, the current scale CS (0..@LargestCurrentScale@) and the sense range VSENSE (@HighSenseMillivolts@ or
@LowSenseMillivolts@ mV) give, as the window shows them:
    peak = VSENSE / RSENSE * (CS + 1) / @CurrentScaleSteps@,  RMS = peak / sqrt(2)

With --rms or --peak: the CS and VSENSE that give the largest current not
above AMPS, and the currents they give. Of two settings whose currents read
the same to three decimals, the one with the larger CS (the @LowSenseMillivolts@ mV range) is
chosen. When even CS 0 at @LowSenseMillivolts@ mV gives more than AMPS, that is reported (exit
status 1).

Numbers take "." as the decimal separator whatever the locale. OHMS must be
above 0 and AMPS 0 or more; anything else is an error (exit status 2).
)");
}

} // namespace travix::cli
