/*
 * Holds the help's fixed prose: the tool's description and notes, each exit status with its
 * meaning, the forms of the tool outside its commands and, for each command, a CommandProse of
 * three texts. The man page generator reads them. It passes each text through withModelFacts and
 * splits it with textBlocks into paragraphs, verbatim blocks, lists and definitions. The sample
 * outputs in these texts are literal strings, not computed, so a change to decoding, encoding or
 * the current formula has to be carried into them by hand.
 */
#include "cli/help.h"

// The help's prose, in the markup of help.h, written once for --help and the
// man page.
namespace travix::cli {

// Becomes the man page's @Description@ section through sectionText. Like the other raw texts here,
// it opens with a line break right after R"(, so its prose starts at the source's margin.
const std::string_view ToolDescription = R"(
Composes and decodes the @DatagramBits@-bit SPI datagrams of the five write
registers of the Travix stepper-motor driver, and computes its motor current.)";

// The program name and the two ways to reach a command's help are written out here, not taken from
// ProgramName or the command table. Renaming the tool or its help command therefore means editing
// this text too.
const std::string_view ToolHelpNote = R"(
Run "travix-datagram COMMAND --help" or "travix-datagram help COMMAND" for the
details of a command. "travix-datagram --version" prints the version and the
licence.)";

// Ends the man page's exit-status section, after every status. It describes what main arranges by
// ignoring SIGPIPE: a vanished reader shows up as a failed write, not as a death by signal. Its
// status 0 sets this case apart from WriteError's failed writes in ExitStatusMeanings, so the two
// texts must keep agreeing.
const std::string_view ClosedOutputNote = R"(
A reader that closes standard output, as head does once it has its lines, ends
the tool at once and quietly, with status 0, as other filters stop: the reader
has what it wanted, and its own status tells whether it failed.)";

// Introduces the list of settings. The parenthesis shows how a list's value is written, its index
// after # and its caption in quotes, as decode prints it: #0 with "16 clocks".
const std::string_view SettingsListHeading = R"(
Settings and their values (#index="caption" for lists):)";

// A phrase rather than a paragraph, with no leading line break and no closing stop, so it can sit
// inside a sentence; HeaderProse holds a marker of its name. Encode's and decode's texts describe
// notes for the same conditions (TOFF 0, TST, bits no setting holds or bits 31..20 set), so a
// change to the rule belongs in all of them.
const std::string_view DangerousWords =
    "TOFF 0 (the driver is disabled), TST set (test mode, not for a running "
    "machine), bits 19..0 that no setting holds or bits 31..20 set";

namespace {

// The order here is the order on the man page. exitStatuses prints each status's number, from
// static_cast<int>, with its meaning made a sentence: "success" becomes "Success.", so meanings
// start lowercase and end without a stop. Under Failure alone it then lists each command's failure
// text, which is why that meaning stays general.
constexpr ExitStatusMeaning ExitStatusMeanings[] = {
    {ExitStatus::Success, "success"},
    {ExitStatus::Failure, "some input could not be handled (a datagram that does not parse, a "
                          "current that no setting reaches)"},
    {ExitStatus::UsageError, "a mistake on the command line (an unknown command, option, "
                             "register or setting, a value out of range), with nothing printed "
                             "on standard output"},
    {ExitStatus::InternalError, "an internal error"},
    {ExitStatus::ReadError, "an input could not be read (a directory, a missing file, one that "
                            "may not be read, a device error)"},
    {ExitStatus::WriteError, "standard output could not be written (a full disk, a device "
                             "error): the tool stops at the first failed write and says why"},
};

// The man page's synopsis puts these after every command's forms, each after the program name.
// withFonts sets "help [COMMAND]" with help in bold, COMMAND in italics as a word of capitals
// only, and the brackets roman. In "--help | --version" both words start with '-' and are bold,
// and the bar is roman.
constexpr std::string_view ToolForms[] = {"help [COMMAND]", "--help | --version"};

} // namespace

// A view of the static array: nothing is copied, and it stays valid for the whole run.
std::span<const ExitStatusMeaning> exitStatusMeanings() {
    return ExitStatusMeanings;
}

std::span<const std::string_view> toolForms() {
    return ToolForms;
}

// The man page prints a command's description before its options, its details after them, and its
// failure text, made a sentence, under exit status Failure. Verbatim blocks such as the sample are
// printed line by line: verbatim strips the two-space VerbatimMark from each line and wraps them
// in .nf, so the columns must line up in the source. The sample's HEND row, value 0 at code 3,
// agrees with encode's HEND=code:0 being -3; the code is the value plus 3.
const CommandProse DecodeProse = {
    R"(
Decodes each datagram HEX or, with none given or for an operand "-", one
datagram per line of standard input. A datagram is a hexadecimal number of at
most FFFFFFFF, digits in either case, optionally after "0x" or "0X" as logic
analysers print it; or the binary text that encode prints, after "0b" or "0B"
(8 to 32 binary digits: as hexadecimal, such a text would not fit 32 bits).
With fewer binary digits after "0b" ("0b1000") the text is the hexadecimal
number it has always been, with a note. @DatagramBits@ digits of only 0 and 1
without "0b" are the register display's binary text, as the window's Copy
gives it, and read as such; where they are a hexadecimal number too, a note
says so.

White space around a datagram is ignored, and so are blank lines and
everything from a "#" at the start of a word to the end of its line: "8 #
fullstep" is the datagram 8, while "08B6#6B" is no datagram. Lines end with
LF, CR LF or a lone CR; a UTF-8 byte-order mark at the start of the input is
skipped. A line longer than @LongestLine@ bytes is refused, once, as soon as
its first @LongestLine@ bytes have been read, even when it never ends (as from
/dev/zero), and the rest of it is skipped. Bits 19..17 select the register;
when any of bits 31..20 is set, a note says that the chip ignores them.

A line of standard input may also be, in any mix:

- the register display's whole line, the word and its binary text, as encode
  prints it ("080183 10000000000110000011"); the binary text must be the
  word's;
- a line of a register file ("CHOPCONF 080180"), read by the window's rules:
  the word must select the register named, so that a register file decodes
  unchanged, and may be followed by its binary text; an "RSENSE 0.33" line
  holds no datagram and prints nothing (a bad value, or one outside the
  window's RSense range of @LeastSenseResistance@ to
  @GreatestSenseResistance@ ohms, is an error for its line);
- a line of sigrok-cli's SPI decoder, after its instance ("spi-1:", after the
  samples "10-62 " that --protocol-decoder-samplenum puts before it): the bytes
  of one transfer, most significant first, joined into one datagram (-A
  spi=mosi-transfer, "spi-1: 08 01 80" is 080180), or one word (-A
  spi=mosi-data with wordsize=20 or 24, "spi-1: 80180").

A transfer of three or four bytes is one datagram; in a 24-bit frame whose
four bits of padding are not 0 the datagram is the last 20 bits, which the
chip keeps, with a note. One of more than 32 bits (a daisy chain) is an error
for its line, as is one of two bytes: the decoder prints only whole words, so
a 20-bit transfer split into bytes comes out as two bytes with its last four
bits lost (decode such transfers with wordsize=20), and so is one in words of
one digit (word size 4 or 1, which serve the protocol decoder). With
mosi-data the word size must be that of the transfers, since each line is
taken as one datagram.

For each datagram the register is printed, then one row per setting the
datagram gives: the field, the window's control, the value, the code and, for
a list, the caption of its entry. The value is written as encode reads it back
as the same value: a list whose captions are numbers (MRES, TBL, HDEC, SEDN,
SEUP, VSENSE) shows its index after "#", since there "MRES=2" is the entry "2";
the caption reads back as well. The code is written as encode takes it,
"code:N", and so is the value of a list code without entry (MRES code:11). In constant off-time mode (CHM 1) CHOPCONF gives FDMODE, OFFSET and
TFD instead of HDEC, HEND and HSTR.

  $ travix-datagram decode 80180
  080180: CHOPCONF
    TBL     CbChopConfTbl                #0  code:0    "16 clocks"
    CHM     CbChopConfChm                 0  code:0    "standard"
    RNDTF   CheckChopConfRndTf            0  code:0
    TOFF    EditChopConfTOff              0  code:0
    HDEC    CbChopConfHDec               #0  code:0    "16 clocks"
    HEND    EditChopConfHEnd              0  code:3
    HSTR    EditChopConfHStart            1  code:0

A datagram whose bits 19..17 are 010 or 011 is reported as selecting no
register. After a DRVCONF, a DRVCTRL datagram is in the form its SDOFF sets (coil
currents PHA, CA, PHB, CB while it is set), in datagram lines as in a capture;
before one (and without --sdoff), a DRVCTRL datagram with any of bits 17..10
or 7..4 set may be the coil-current form of the register and carries the note
"@CoilCurrentNote@")",
    R"(
With sigrok-cli -l 4 the lines name their class and quote their text
("10-62 spi-1: miso-transfer: \"00 31 10\""): a transfer's MISO and MOSI
lines are paired by their samples, the write being the last @DatagramBits@
bits shifted in and the reply the first @DatagramBits@ bits shifted out. A
reply is read with the RDSEL of the last DRVCONF written before its transfer,
and a DRVCTRL write in its coil-current form while that DRVCONF has SDOFF set;
before the first DRVCONF both are unknown (see --rdsel and --sdoff), and a
DRVCTRL write shows both readings, each labelled. Each instance (spi-1, spi-2)
is a chip of its own. With -l 4 -A spi, every class, the lines of bits, words
and warnings are skipped with one note and the transfer lines read.

A line the tool cannot be sure of is refused with the options that avoid it: a
bit without class, a word of two digits before any longer word of its instance
(it may be a byte at word size 8) unless --wordsize gives the word size, lines
without class that share one transfer's samples (MISO and MOSI cannot be told
apart), and the lines of sigrok-cli without -A.
A transfer line without class ("spi-1: 0C 3A 51", sigrok-cli without -l 4) is
read as a MOSI write, as a pipeline of -A spi=mosi-transfer expects, with a
note on standard error at the first such line: sigrok-cli prints a MISO
transfer line alike (with -A spi=mosi-transfer:miso-transfer both come without
class, MISO first), so header and encode --from-file refuse such lines. For
lines the tool can be sure of, run sigrok-cli -l 4 ... -A spi=mosi-transfer
2>/dev/null (or with both classes).

A datagram that does not parse is reported on standard error with its place
("standard input line 4:", "\"motor.travix\" line 2:", "argument 2:"), in
order with the output, and the other datagrams are still decoded; so are, as
notes, the bits of a datagram that no setting holds (of either form for
DRVCTRL), which its settings do not show.)",
    "a datagram did not parse, or with --strict was dangerous (the others were decoded)",
};

// The samples can be checked by hand. 080984 in groups of four is 1000 0000 1001 1000 0100, the
// twenty binary digits after it. The second sample's 080184 differs from it only by 0x800, since
// it leaves HDEC at its initial entry. The captions-before-indexes rule, worked with MRES=8 as the
// entry "8" at index 3 and code 5, describes the order in which encode matches a value; if that
// order changes, this text must change with it.
const CommandProse EncodeProse = {
    R"(
Composes the datagrams of the registers from the window's initial settings
with the given ones applied. With REGISTER, the settings are of that register
and its datagram is printed as the window's register display shows it: six
hexadecimal and @DatagramBits@ binary digits. Without it, the settings may be
of any registers, and all five datagrams are printed, one per line after the
register's name, in the order the chip is written.

  $ travix-datagram encode CHOPCONF TOFF=4 "HDEC=32 clocks"
  080984 10000000100110000100
  $ travix-datagram encode MRES=16 TOFF=4 CS=20 VSENSE=165
  DRVCTRL   000004 00000000000000000100
  CHOPCONF  080184 10000000000110000100
  SMARTEN   0A0000 10100000000000000000
  SGCSCONF  0C0014 11000000000000010100
  DRVCONF   0E0040 11100000000001000000

"encode DRVCTRL PHA=0 CA=248 PHB=1 CB=0" composes DRVCTRL's coil-current form,
which the chip reads while the last DRVCONF written has SDOFF set: PHA and PHB
the coils' polarities (0 or 1), CA and CB their currents (0 to 255). All four
are given, and a setting of the step/direction form in the same call is an
error.

REGISTER
    @RegisterNames@, in any case.
SETTING
    The field name (MRES, TOFF, SGT, ...) or the window's control name
    (CbDrvCtrlMRes, EditChopConfTOff, ...), in any case; each belongs to one
    register. "encode --help" lists every setting with its values. When a
    setting is given twice, the last value counts.
VALUE
    Never empty. For a check box 0 or 1 (also off/on, false/true, no/yes); for
    a spin box an integer in its range, such as -3..12 for HEND; for a list the
    caption of an entry as the window shows it, or #N for the entry with index
    N. Case and repeated spaces do not matter, ASCII "us" stands for the "µ" of
    the captions ("TS2G=2 - 1.25us"), and a caption that is a number with a unit
    may be typed as the number, or with the unit after it with or without a
    space: TBL=36 is "36 clocks", VSENSE=165 is "165mV".
code:N
    For any setting: the setting whose field holds the code N, in decimal or,
    after 0x, hexadecimal; it must fit the field's width (MRES=code:8 is
    "Fullstep", HEND=code:0 is -3, SGT=code:0x7F is -1). MRES codes 9..15 name
    no entry of the window's list; they are composed as given.)",
    R"(
Captions come before indexes. Some lists have numbers as captions: the MRES
entries are "Fullstep", "2", "4", ... "256", the SEDN entries "32", "8", "2",
"1", and TBL, HDEC and VSENSE have numbers with a unit. A value is matched
against the captions first, since MRES=8 means 8 microsteps, the entry "8"
with index 3 and code 5. In these lists a number must be a caption: MRES=1 and
TBL=2 are errors rather than the entries "2" and "36 clocks". In lists without
numeric captions a number that is no caption is taken as the index: TS2G=2 is
the entry "2 - 1.25µs", as is TS2G=#2.

In CHOPCONF only the settings of the chopper mode that CHM selects reach the
word; a value given for a setting of the other mode is noted on standard
error. When the CHOPCONF datagram printed has TOFF 0, which disables the
driver, a note says so; so does one when the DRVCONF datagram printed has TST
set.

An unknown register or setting, or a value the setting does not take, is an
error that names what would be accepted, and nothing is printed on standard
output. A line of a --from-file that does not parse or selects no register is
reported with the file's name and the line's number; every bad line is
reported, and nothing is printed on standard output.)",
    "a line of a --from-file did not parse, selected no register or was a transfer line "
    "without class, or with --strict a word was dangerous: nothing was printed",
};

// Its marker @DangerousWords@ has the name of the phrase above. The samples send the header to
// standard output by redirection. The failure text lists a case the other two texts do not
// mention: a capture holding several chips without --instance.
const CommandProse HeaderProse = {
    R"(
Writes the C header that the window exports, for a firmware's sources: an
include guard, <stdint.h>, the constants TRAVIX_DRVCTRL, TRAVIX_CHOPCONF,
TRAVIX_SMARTEN, TRAVIX_SGCSCONF and TRAVIX_DRVCONF (unsigned, usable in a
constant expression and in #if), each after a comment with its settings as the
window shows them, and the array travix_datagrams of the five in the order the
chip is written, with TRAVIX_DATAGRAM_COUNT entries.

The words are read from each FILE in turn ("-" for standard input), or from
standard input when none is given, in any form decode reads; the last word of
each register counts. Messages name the file and the line. The header is ASCII
(the "µ" of a caption is written "u"), and the same input gives the same
bytes.

  $ travix-datagram header < motor.travix > travix_registers.h
  $ travix-datagram header --prefix X_AXIS x.travix > x_axis.h
  $ travix-datagram header --prefix Y_AXIS y.travix > y_axis.h)",
    R"(
Every register must have a word: a header with a word nobody gave would put a
guess into the firmware ("encode --register-file" writes all five, the
registers not set at the window's initial settings). A line that does not
parse, a word that selects no register, or a register without a word is
reported on standard error, and nothing is printed. A word of the header with
@DangerousWords@ is noted on standard error with the place it was read at.

A capture's replies are no words of the firmware and are skipped. Transfer
lines without class, which may be replies as well as writes, are refused: give
header the lines of sigrok-cli -l 4 ... -A spi=mosi-transfer 2>/dev/null.)",
    "a line did not parse, a word selected no register, a register had no word, a transfer "
    "line came without class or a capture held several chips without --instance, or with "
    "--strict a word was dangerous: nothing was printed",
};

// The samples are fixed text that follows the formula: with 0.33 ohms, CS 31 and 310 mV the peak
// shown is 0.939 A, and the RMS is 0.939 / sqrt(2) ≈ 0.664 A. In the --from sample only the chosen
// settings change. SGCSCONF 0C7F14 becomes 0C7F17, its low bits going from 20 to CS 23. DRVCONF
// 0EF050 becomes 0EF010, clearing 0x40, the bit that encode's VSENSE=165 sample sets (0E0040) and
// the 310mV sample leaves clear (0E0000).
const CommandProse CurrentProse = {
    R"(
With --cs and --vsense, prints the RMS and peak coil current that the sense
resistor RSENSE, the current scale CS (0..@LargestCurrentScale@) and the sense
range VSENSE (@HighSenseMillivolts@ or @LowSenseMillivolts@ mV) give, as the
window shows them:

  peak = VSENSE / RSENSE * (CS + 1) / @CurrentScaleSteps@,  RMS = peak / sqrt(2)

  $ travix-datagram current --rsense 0.33 --cs 31 --vsense 310
  RMS current:  0.664 A
  Peak current: 0.939 A

With --rms or --peak, prints the CS and VSENSE that give the largest current
not above AMPS, the currents they give, and the SGCSCONF and DRVCONF
datagrams with those settings (the other settings at the window's initial
values, or those of the configuration given). Of two settings whose currents
read the same to three decimals, the one with the larger CS (the
@LowSenseMillivolts@ mV range) is chosen: it leaves finer steps around the
current. When AMPS is above every setting, the largest is printed and a note
says so. When even CS 0 at @LowSenseMillivolts@ mV gives more than AMPS, that
is reported on standard error with the least current, in as many digits as it
takes to lie above AMPS ("the least is 0.01105 A" for 0.011 A).

  $ travix-datagram current --rsense 0.33 --rms 0.5
  CS:           23
  VSENSE:       310mV
  RMS current:  0.498 A
  Peak current: 0.705 A
  SGCSCONF:     0C0017 11000000000000010111
  DRVCONF:      0E0000 11100000000000000000)",
    R"(
A configuration, given with --from or --from-file, goes with --rms or --peak
only:

  $ travix-datagram current --rsense 0.33 --rms 0.5 --from 0C7F14 \
        --from 0EF050
  CS:           23
  VSENSE:       310mV
  RMS current:  0.498 A
  Peak current: 0.705 A
  SGCSCONF:     0C7F17 11000111111100010111
  DRVCONF:      0EF010 11101111000000010000

Numbers take "." as the decimal separator whatever the locale. OHMS must be
above 0, AMPS 0 or more. Currents are shown with three decimals and at most
five significant digits.)",
    "no setting reaches the current asked for, or a line of a --from-file did not parse or "
    "selected no register: nothing was printed",
};

} // namespace travix::cli
