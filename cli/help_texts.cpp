#include "cli/tool.h"

#include "cli/form_facts.h"
#include "model/datagram_decoding.h"
#include "model/motor_current.h"
#include "model/register_words.h"
#include "model/sense_resistance.h"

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
        {"@LeastSenseResistance@", senseResistanceText(LeastSenseResistance)},
        {"@GreatestSenseResistance@", senseResistanceText(GreatestSenseResistance)},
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

std::string replaced(std::string text, std::string_view placeholder, const std::string& with) {
    for (std::size_t at; (at = text.find(placeholder)) != std::string::npos;)
        text.replace(at, placeholder.size(), with);
    return text;
}

// The synopsis's words after `lead`, a group in brackets or parentheses
// kept whole, wrapped under each other at the line width.
std::string wrapped(const std::string& lead, std::string_view synopsis) {
    std::vector<std::string> groups;
    int depth = 0;
    std::string group;
    for (char c : synopsis) {
        if (c == ' ' && depth == 0) {
            groups.push_back(group);
            group.clear();
            continue;
        }
        depth += (c == '[' || c == '(') - (c == ']' || c == ')');
        group += c;
    }
    groups.push_back(group);
    // A group too wide for a line of its own is wrapped by its words.
    std::vector<std::string> words;
    for (const std::string& whole : groups) {
        if (lead.size() + whole.size() <= LineWidth) {
            words.push_back(whole);
            continue;
        }
        // Before each of its alternatives.
        std::size_t start = 0;
        for (std::size_t bar; (bar = whole.find(" | ", start)) != std::string::npos;
             start = bar + 1)
            words.push_back(whole.substr(start, bar - start));
        words.push_back(whole.substr(start));
    }
    std::string text = lead;
    std::size_t column = lead.size();
    bool first = true;
    for (const std::string& word : words) {
        if (!first && column + 1 + word.size() > LineWidth) {
            text += "\n" + std::string(lead.size(), ' ');
            column = lead.size();
        } else if (!first) {
            text += ' ';
            ++column;
        }
        text += word;
        column += word.size();
        first = false;
    }
    return text + "\n";
}

} // namespace

std::string toolHelp() {
    std::string commands;
    for (const CommandSpec& command : commandTable())
        commands += wrapped("  " + std::string(command.name) + " ",
                            withModelFacts(std::string(command.synopsis))) +
                    "      " + std::string(command.summary) + "\n";
    return withModelFacts(replaced(R"(Usage: travix-datagram COMMAND [ARGUMENT ...]
       travix-datagram help [COMMAND]
       travix-datagram --help | --version

Composes and decodes the @DatagramBits@-bit SPI datagrams of the five write registers of
the Travix stepper-motor driver, and computes its motor current.

Commands:
@Commands@
Run "travix-datagram COMMAND --help" or "travix-datagram help COMMAND" for
the details of a command. "travix-datagram --version" prints the version and
the licence.

Exit status: 0 success; 1 some input could not be handled (a datagram that
does not parse, a current that no setting reaches); 2 a mistake on the
command line; 3 an internal error; 4 an input could not be read; 5 standard
output could not be written. A reader that closes standard output ("| head")
ends the tool quietly, with status 0.
)",
                                   "@Commands@", commands));
}

std::string commandHelp(const CommandSpec& command) {
    return wrapped("Usage: travix-datagram " + std::string(command.name) + " ",
                   withModelFacts(std::string(command.synopsis))) +
           command.help();
}

std::string usageLine(const CommandSpec& command) {
    return "travix-datagram " + std::string(command.name) + " " +
           withModelFacts(std::string(command.synopsis));
}

std::string bashCompletion() {
    std::string commands = "--help --version " + std::string(HelpCommand);
    std::string commandNames;
    std::string cases;
    std::string fileOptions;
    for (const CommandSpec& command : commandTable()) {
        commands += " " + std::string(command.name);
        commandNames += " " + std::string(command.name);
        std::string options = "--help";
        for (const OptionSpec& option : command.options) {
            options += " " + std::string(option.name);
            if (!option.shortName.empty())
                options += " " + std::string(option.shortName);
            if (option.valueName == "FILE" && fileOptions.find(option.name) == std::string::npos)
                fileOptions += (fileOptions.empty() ? "" : "|") + std::string(option.name);
        }
        std::string words;
        if (command.name == "encode")
            for (RegisterId id : AllRegisters)
                words += (words.empty() ? "" : " ") + std::string(registerInfo(id).name);
        // A command whose operands are files completes file names.
        const bool fileOperands =
            std::string_view(command.synopsis).find("[FILE") != std::string_view::npos;
        cases += "    " + std::string(command.name) + ") options=\"" + options + "\" words=\"" +
                 words + "\"" + (fileOperands ? " files=1" : "") + " ;;\n";
    }
    return "# bash completion for travix-datagram, made from its command table\n"
           "_travix_datagram() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    local options= words= files=\n"
           "    if ((COMP_CWORD == 1)); then\n"
           "        COMPREPLY=($(compgen -W \"" +
           commands +
           "\" -- \"$cur\"))\n"
           "        return\n"
           "    fi\n"
           "    case $prev in\n"
           "    " +
           fileOptions +
           ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
           "    esac\n"
           "    case ${COMP_WORDS[1]} in\n"
           "    " +
           std::string(HelpCommand) + ") ((COMP_CWORD == 2)) && COMPREPLY=($(compgen -W \"" +
           commandNames.substr(1) + "\" -- \"$cur\")); return ;;\n" + cases +
           "    *) return ;;\n"
           "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
           "    elif [[ -n $files ]]; then\n"
           "        COMPREPLY=($(compgen -f -- \"$cur\"))\n"
           "    else\n"
           "        COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
           "    fi\n"
           "}\n"
           "complete -F _travix_datagram travix-datagram\n";
}

std::string decodeHelp() {
    return withModelFacts(
        R"(
Decodes each datagram HEX or, with none given or for "-", one datagram per
line of standard input. A datagram is a hexadecimal number of at most
FFFFFFFF, digits in either case, optionally after 0x, or the binary text that
encode prints after 0b (8 to 32 binary digits; "0b1000" stays hexadecimal,
with a note), or the register display's @DatagramBits@ binary digits, with a note where
they are hexadecimal too. White space around a
datagram is ignored, and so are blank lines and everything from a "#" at the
start of a word to the end of its line ("8 # fullstep"; "08B6#6B" is no
datagram). Lines end with LF, CR LF or CR; a UTF-8 byte-order mark is skipped.
Bits 19..17 select the register; bits 31..20 set are noted, the chip ignores
them.

A line of standard input may also be:
- the register display's line, "080183 10000000000110000011", as encode
  prints it;
- a line of a register file, "CHOPCONF 080180" (the word must select the
  register named; a register file decodes unchanged), or "RSENSE 0.33", which
  holds no datagram and prints nothing (@LeastSenseResistance@ to @GreatestSenseResistance@ ohms, as the
  window's RSense field);
- a line that sigrok-cli's SPI decoder prints, after its "spi-N:" (and the
  samples, "10-62 spi-1:", of --protocol-decoder-samplenum): the bytes
  of one transfer, most significant first, joined into one datagram
  (-A spi=mosi-transfer, "spi-1: 08 01 80"; three or four bytes), or one word
  (-A spi=mosi-data with wordsize=20 or 24, "spi-1: 80180"). A transfer of
  more than 32 bits, or of two bytes (a 20-bit transfer cut into bytes loses
  its last bits: decode it with wordsize=20), does not parse. Give sigrok-cli
  one annotation class: with all of them (-A spi) every bit is a line.
  A transfer line without class is read as a MOSI write, with a note at the
  first: sigrok-cli prints MISO lines alike, so header and encode --from-file
  refuse such lines. For lines the tool can be sure of, run
  sigrok-cli -l 4 ... -A spi=mosi-transfer 2>/dev/null (or with both classes).

For each datagram it prints the register and every setting the datagram gives:
field, control, value (as encode reads it back: #N for a list whose captions
are numbers), code as the field holds it (code:N, the form encode takes) and,
for a list, the caption of its entry. A
DRVCTRL datagram with any of bits 17..10 or 7..4 set carries the note
"@CoilCurrentNote@".

  -j, --json
          one JSON object per datagram, one per line:
          {"line":1,"datagram":"080180","word":524672,"register":"CHOPCONF",
           "settings":{"TBL":{"control":"CbChopConfTbl","value":0,"code":0,
           "caption":"16 clocks"},...}}
          "argument" instead of "line" for operands; "register" is null for a
          datagram that selects no register; DRVCTRL adds "coilCurrent" and,
          when that is true, "note"; "ignoredBits" holds bits 31..20 when any
          is set. A line that does not parse gives {"line":N,"error":"..."}.
  -c, --changes
          for each datagram only the settings that differ from those of the
          previous datagram of its register (all of them for its first):
          what a firmware changed during a capture, each with the value it
          had before ("TOFF 0 -> 5"; in JSON "previous" beside "value"). A
          change of the bits no setting holds is a change too ("Bits no
          setting holds: 000000 -> 000080"; in JSON "bitsOfNoSetting" with
          "value" and "previous"). A datagram that changes nothing prints
          "No setting changed." ("settings":{} in JSON). The coil currents
          of a DRVCTRL in its coil-current form compare with the chip's
          previous DRVCTRL alike. A chip's reply gives the flags that rose
          and fell since its last one and its readout when that changed
          ("changes" in JSON).
  --csv COLUMN
          standard input is comma-separated values, the datagram in COLUMN:
          its name in the header line (any case), or its number (1 for the
          first), in which case a first line that holds no datagram there is
          taken as the header. Fields may be in double quotes. Each input
          starts with its own header.
  --strict
          a datagram with TOFF 0 (the driver is disabled), TST set (test
          mode), bits that no setting holds or bits 31..20 set is an error in
          its place, as one that does not parse.
  --input FILE
          the lines of FILE ("-" for standard input), read as standard input
          is; may be given more than once. The files are decoded in the
          order given, before the HEX operands; standard input is read only
          for "-" then.
  -r, --reply
          decodes each HEX as a reply of the chip (from a firmware log): its
          flags and, with --rdsel, its readout. JSON: {"argument":1,"reply":
          {"datagram","word","rdsel","flags":{"SG":0,...},"readout":{...}}}.
  --rdsel N
          the RDSEL (0 to 3) in effect for a capture's replies until its first
          DRVCONF, for a capture that starts mid-session; with --reply, the
          RDSEL the replies are read with.
  --sdoff BIT
          SDOFF (0 or 1) in effect until a capture's first DRVCONF: the form
          of its DRVCTRL writes (1: coil current).
  --wordsize BITS
          the spi decoder's word size (20 or 24), for replies of one word
          ("-A spi=miso-data"): the decoder does not pad a word, so its
          size does not show.

With sigrok-cli's -l 4 lines ("10-62 spi-1: miso-transfer: \"00 31 10\"") a
transfer's MISO and MOSI lines are paired by their samples: the write is the
last 20 bits shifted in, the reply the first 20 bits shifted out, read with the
RDSEL of the last DRVCONF written before the transfer; while that DRVCONF has
SDOFF set, DRVCTRL is in its coil-current form (PHA, CA, PHB, CB). Each
instance (spi-1, spi-2) is a chip of its own. JSON adds "instance",
"samples":[first,last], "form" on DRVCTRL and "reply". Lines the tool cannot
be sure of (bits, two-digit words that may be bytes, lines without class
sharing a transfer's samples, sigrok-cli's every level without -A) are
refused, naming the options that avoid them.

A datagram that does not parse is reported on standard error with its place
("standard input line 4:", "\"motor.travix\" line 2:", "argument 2:"), in
order with the output; so are, as notes, the bits of a datagram that no
setting holds (of either form for DRVCTRL), which its settings do not show;
the
others are still decoded.
Messages show input bytes other than printable ASCII as \xNN and cut long
texts short.

Exit status: 0 every datagram decoded; 1 some did not parse (or, with
--strict, were dangerous); 2 a mistake on
the command line; 4 an input could not be read; 5 standard output could
not be written.
)");
}

std::string encodeHelp() {
    return withModelFacts(
               R"(
Composes the datagrams of the five registers from the window's initial
settings with the given ones applied. With REGISTER, only its datagram is
printed, as the register display shows it: six hexadecimal and @DatagramBits@ binary
digits, e.g. "080180 10000000000110000000". Without it, the settings may be of
any registers, and all five datagrams are printed, one per line after the
register's name.

"DRVCTRL PHA=0 CA=248 PHB=1 CB=0" composes DRVCTRL's coil-current form, which
the chip reads while the last DRVCONF written has SDOFF set: PHA and PHB the
coils' polarities (0 or 1), CA and CB their currents (0 to 255), all four
given, none of the step/direction form in the same call.

--register-file print a register file instead, which the window opens: the
                five words (or REGISTER's alone) with their settings in a
                comment on each line.
--rsense OHMS   the RSENSE line of that register file, ohms with "." as
                decimal separator, @LeastSenseResistance@ to @GreatestSenseResistance@ as the window's RSense
                field; else the last RSENSE of a --from-file, if any.
--from HEX      start from the settings that the datagram HEX holds (read as
                decode reads it), for the register it selects; repeatable.
--from-file FILE
                the same for each datagram line of FILE ("-" for standard
                input), in any form decode reads (a register file, a
                capture); the last word of a register counts. Transfer
                lines without class, which may be replies, are refused.
REGISTER        DRVCTRL, CHOPCONF, SMARTEN, SGCSCONF (or SGSCONF) or DRVCONF,
                in any case.
SETTING         the field name (MRES, TOFF, SGT, ...) or the window's control
                name (CbDrvCtrlMRes, ...), in any case.
VALUE           the value as the window's control shows it: for a check box 0
                or 1 (also off/on, false/true, no/yes); for a spin box an
                integer in its range; for a list the caption of an entry (case
                and repeated spaces do not matter, "us" stands for the micro
                sign, and a caption that is a number with a unit may be typed
                as the number: TBL=36, VSENSE=165), or #N for the entry with
                index N. In lists whose captions are numbers (MRES, SEDN,
                SEUP, TBL, HDEC, VSENSE) a number must be a caption: MRES=8
                is 8 microsteps; in the others a number that is no caption is
                an index (TS2G=2 is the same as TS2G=#2).
code:N          the code that the field holds instead, as firmware writes it
                and decode shows it (decimal, or hexadecimal after 0x), within
                the field's width: MRES=code:8 is "Fullstep", HEND=code:0 is
                -3.

In CHOPCONF only the settings of the chopper mode that CHM selects reach the
word; a value given for the other mode is noted on standard error, and so is
a CHOPCONF word with TOFF 0, which disables the driver, a DRVCONF word with
TST set (test mode, not for a running machine), and a --from datagram whose
bits the settings do not all hold. With --strict, a word printed with TOFF 0
or TST set is an error instead, and nothing is printed.

An unknown register or setting, or a value that the setting does not take, is
an error and nothing is printed on standard output.

Exit status: 0 success; 1 a line of a --from-file that does not parse or
selects no register, or with --strict a dangerous word (nothing is printed);
2 a mistake on the command line; 4 a --from-file that cannot be read; 5
standard output could not be written.

Settings and their values (#index="caption" for lists):
)") + settingsOfEveryRegister();
}

std::string headerHelp() {
    return withModelFacts(R"(
Writes a C header for a firmware's sources: an include guard, <stdint.h>, the
constants TRAVIX_DRVCTRL, TRAVIX_CHOPCONF, TRAVIX_SMARTEN, TRAVIX_SGCSCONF and
TRAVIX_DRVCONF, each after a comment with its settings as the window shows
them, and the array travix_datagrams of the five in the order the chip is
written, the header the window exports.

The words are read from each FILE in turn ("-" for standard input), or from
standard input when none is given, in any form decode reads (datagram lines,
a register file, sigrok-cli's lines, --csv COLUMN); the last word of each
register counts.

  --prefix NAME
          names the constants NAME_DRVCTRL ... NAME_DATAGRAM_COUNT, the array
          name_datagrams (NAME in lower case) and the include guard NAME_H,
          so that the headers of several drivers (X_AXIS, Y_AXIS) compile
          into one program. NAME is a C identifier of ASCII letters, digits
          and "_" that starts with a letter. Without it, the names above.
  --strict
          a dangerous word (below) is an error: nothing is printed.
  --csv COLUMN
          each input is comma-separated values, the datagram in COLUMN, as
          for decode.

A word of the header with TOFF 0 (the driver is disabled), TST set (test
mode, not for a running machine), bits that no setting holds or bits 31..20
set is noted on standard error with the place it was read at.

The header is ASCII (the "µ" of a caption is written "u"), and the same input
gives the same bytes. Every register must have a word: a header with a word
nobody gave would send the chip a guess ("encode --register-file" writes all
five, with the window's initial settings for those not given).

A line that does not parse, a word that selects no register or a register
without a word is reported on standard error, and nothing is printed. A
capture's replies are no words of the firmware and are skipped; a capture of
several chips (spi-1, spi-2) needs --instance NAME, the chip whose words count.
Transfer lines without class may be replies and are refused: give header the
lines of sigrok-cli -l 4 ... -A spi=mosi-transfer 2>/dev/null.

Exit status: 0 success; 1 a bad line, a register without a word or, with
--strict, a dangerous word; 2 a mistake on the command line; 4 an input
could not be read; 5 standard output could not be written.
)");
}

std::string currentHelp() {
    return withModelFacts(
        R"(
With --cs and --vsense: the RMS and peak coil current that the sense resistor
RSENSE, the current scale CS (0..@LargestCurrentScale@) and the sense range VSENSE (@HighSenseMillivolts@ or
@LowSenseMillivolts@ mV) give, as the window shows them:
    peak = VSENSE / RSENSE * (CS + 1) / @CurrentScaleSteps@,  RMS = peak / sqrt(2)

With --rms or --peak: the CS and VSENSE that give the largest current not
above AMPS, the currents they give, and the SGCSCONF and DRVCONF datagrams
with those settings (the others at the window's initial settings). Of two
settings whose currents read the same to three decimals, the one with the
larger CS (the @LowSenseMillivolts@ mV range) is chosen. A target above every setting
gets the largest, with a note. When even CS 0 at @LowSenseMillivolts@ mV gives more than
AMPS, that is reported, with the least current.

On a configuration, with --rms or --peak only:
  --from HEX
          the SGCSCONF and DRVCONF datagrams printed are those of the
          configuration the datagram belongs to, with only CS and VSENSE
          changed: pasting them back keeps its SGT, slopes and the rest.
          Repeatable; of two datagrams of one register the later counts.
  --from-file FILE
          the same for every datagram line of FILE ("-" for standard input),
          in any form decode reads, as for encode.
  --register-file
          prints the whole register file of the configuration, with the CS
          and VSENSE found and RSENSE OHMS, instead of the answer.

Numbers take "." as the decimal separator whatever the locale. OHMS must be
above 0 and AMPS 0 or more.

Exit status: 0 success; 1 no setting reaches the current, or a line of a
--from-file does not parse or selects no register; 2 a mistake on the
command line; 4 a --from-file that cannot be read; 5 standard output could
not be written.
)");
}

} // namespace travix::cli
