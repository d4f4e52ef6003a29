/*
 * Holds the command table: for each of decode, encode, header and current, its one-line summary,
 * its options with their help prose, its operand synopsis and kind, and the function that runs it,
 * plus lookups by name. Each option entry lists, in order, the long name, kind, value name, short
 * name and help text. The prose keeps @Name@ markers that this table leaves unfilled. Other code
 * reads the table whole through commandTable; the bash completion, for one, takes each option's
 * kind and value name from it, so an option added here appears there too.
 */
#include "cli/help.h"
#include "cli/tool.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace travix::cli {

namespace {

using enum OptionKind;

// Decode's options. Only --input is repeatable. --csv, --rdsel, --sdoff and --wordsize take one
// value each, at most once. --json, --changes and --reply have the short forms -j, -c and -r. The
// prose of --reply says it does not go with --sdoff or --changes, and --csv's prose says it takes
// no HEX operands. Those pairings are stated here only as help text; nothing in this table
// enforces them. Because --input's value name is FILE, the completion offers file names after it.
constexpr OptionSpec DecodeOptions[] = {
    {"--json", Flag, {}, "-j", R"(
One JSON object per datagram, one per line, the settings keyed by field name:

  {"line":1,"datagram":"080180","word":524672,
   "register":"CHOPCONF","settings":{"TBL":{"control":
   "CbChopConfTbl","value":0,"code":0,"caption":"16 clocks"},...}}

"argument" stands instead of "line" for an operand; "register" is null for a
datagram that selects no register; "caption" is null for an MRES value that
names no entry. Every DRVCTRL object has "form": "step/direction", "coil
current" (after a DRVCONF with SDOFF set, or --sdoff 1; its settings PHA, CA,
PHB and CB as {"value","code"}), or null while no DRVCONF or --sdoff tells;
then "settings" holds the step/direction reading, "coilCurrent" (true or
false) and, when it is true, "note" say whether the word may be coil
currents, and "readings" holds both: {"step/direction":{...},"coil
current":{...}}. "ignoredBits" holds bits 31..20 in hexadecimal when any of
them is set. A line that does not parse gives an object with its "line" and
the "error" message, {"line":4,"error":"..."}, so that the objects line up
with the input. A capture's transfer adds "instance", "samples":[first,last]
and "reply"; one whose write --strict refuses has "error" and keeps its
"reply".)"},
    {"--changes", Flag, {}, "-c", R"(
For each datagram only the settings that differ from those of the previous
datagram of its register (all of them for its first): what a firmware changed
during a capture. A setting of the chopper mode that the previous CHOPCONF did
not select counts as changed. Each changed setting shows the value it had
before:

  TOFF    EditChopConfTOff           0 -> 5  code:5

and in JSON "previous" stands beside "value". A change of the bits that no
setting holds (of the step/direction form for DRVCTRL) is a change too, shown
as "Bits no setting holds: 000000 -> 000080" (in JSON
"bitsOfNoSetting":{"value":"000080","previous":"000000"}). A datagram that
changes nothing prints its heading and "No setting changed." (in JSON an empty
"settings"). The coil currents PHA, CA, PHB and CB of a DRVCTRL in its
coil-current form are compared with the chip's previous DRVCTRL alike; after
one of the step/direction form they all count as changed. On a capture of
both directions, each chip's reply gives the flags that rose and fell since
its previous reply, and its readout when that changed (in JSON "changes" in
the "reply").)"},
    {"--strict", Flag, {}, {}, R"(
A datagram with @DangerousWords@ is an error in its place, as one that does
not parse: it is reported on standard error, not decoded, and the status is
1.)"},
    {"--csv", Value, "COLUMN", {}, R"(
Standard input is comma-separated values, one record per line, fields
optionally in double quotes (two quotes for one inside), as logic-analyser
exports write them; the datagram is the field of COLUMN, white space around it
ignored. COLUMN is the column's name in the header line (in any case), or its
number, 1 for the first. With a name, the first line that is not blank is the
header; a header without that column ends the input with an error. With a
number, a first line whose field in that column is no datagram is taken as the
header. A record without the column, or with the field empty, is an error for
that line. A column whose every value has two digits or fewer, as an export of
one byte per row writes it, holds no datagram and each is an error, unless
--wordsize says they are words; a small value among longer ones is a datagram.
No HEX operands go with --csv, and each input starts with its own header.)"},
    {"--input", Repeatable, "FILE", {}, R"(
Decodes the lines of FILE ("-" for standard input) as the lines of standard
input are decoded. The files are decoded in the order given, before the HEX
operands, and standard input is then read only for "-". A HEX operand that is
no datagram but names a file is refused with a message that says to give it
with --input.)"},
    {"--reply", Flag, {}, "-r", R"(
Decodes each HEX operand, and each line of standard input or --input FILE
(one word a line, or the field of --csv COLUMN), as a reply of the chip from a
firmware log: its flags and, with --rdsel, its readout; in JSON

  {"argument":1,"reply":{"datagram":"031100","word":200960,
   "rdsel":1,"flags":{"SG":0,...},"readout":{"SG":196}}}

A reply is the first 20 bits the chip shifts out. A word of more than 20 bits
is refused; with --wordsize 24, a word of up to 24 bits (from a 24-bit frame)
is read as its first 20: C3A510 is the reply 0C3A51. Register lines and
capture lines are refused: a capture is decoded without --reply. Not with
--sdoff or --changes.)"},
    {"--rdsel", Value, "N", {}, R"(
The RDSEL (0 to @LargestReadoutSelection@) in effect for a capture's replies
until its first DRVCONF, for a capture that starts mid-session; without it
those replies show their flags and no readout. With --reply, the RDSEL the
replies are read with.)"},
    {"--sdoff", Value, "BIT", {}, R"(
The SDOFF (0 or 1) in effect until the first DRVCONF of the input (of each
chip of a capture): the form of the DRVCTRL words before it, 1 for the
coil-current form. Without it such a word shows both readings in a capture,
and its step/direction reading with the note that it may be coil currents on
a datagram line. After a DRVCONF, its SDOFF tells, in datagram lines as in a
capture.)"},
    {"--wordsize", Value, "BITS", {}, R"(
The word size of sigrok-cli's SPI decoder, 20 or 24, for a capture of words
(-A spi=mosi-data:miso-data, or transfers at word size 20 or 24): the decoder
does not pad a word, so its lines do not show the size. It tells whether a
word of two digits ("04") is a byte or a datagram, and where a reply starts in
a word of 24 bits. With --reply, the width of the words given.)"},
};

// Encode's options. --from and --from-file are Repeatable, so their values stay in command-line
// order, and their prose says that order decides which datagram of a register counts. The only
// flags are --register-file and --strict, and --rsense is documented as valid only with
// --register-file. --from-file and --output carry the value name FILE, which makes the completion
// offer files after them. None has a short name, so each is typed in full.
constexpr OptionSpec EncodeOptions[] = {
    {"--register-file", Flag, {}, {}, R"(
Prints a register file instead, as the window saves and opens it: the five
datagrams, or with REGISTER that register's alone, each with a comment listing
its settings.)"},
    {"--rsense", Value, "OHMS", {}, R"(
The register file's RSENSE line, in ohms with "." as decimal separator, within
the window's RSense range, @LeastSenseResistance@ to @GreatestSenseResistance@.
Without it the file has the last RSENSE of a --from-file, or none, and the
window then keeps its own. Only with --register-file.)"},
    {"--from", Repeatable, "HEX", {}, R"(
Starts from the settings that the datagram HEX holds (read as decode reads a
datagram), for the register it selects, instead of the initial settings: "this
captured word, with TOFF changed". Of two datagrams of one register the later
counts. The word is loaded as the window's page loads it: bits that no setting
holds (such as bits 17..10 of DRVCTRL) are left out, and an MRES code without
an entry (9 to 15) leaves the list with no selection, which composes to 9; a
note gives the word the settings then hold.)"},
    {"--from-file", Repeatable, "FILE", {}, R"(
The same for every datagram line of FILE ("-" for standard input), in any form
decode reads (datagram lines, a register file, sigrok-cli's lines); the last
datagram of each register counts, and a capture's replies are skipped.
Transfer lines without class ("spi-1: 08 01 80"), which may be the chip's
replies, are refused, as by header. --from and --from-file apply in the order
given.)"},
    {"--instance", Value, "NAME", {}, R"(
The chip whose writes count, of a --from-file capture that holds several
(spi-1, spi-2); such a capture without it is refused, as by header.)"},
    {"--wordsize", Value, "BITS", {}, R"(
The word size of sigrok-cli's SPI decoder, 20 or 24, for a --from-file capture
of words (-A spi=mosi-data), as for decode.)"},
    {"--strict", Flag, {}, {}, R"(
A word printed with @DangerousWords@ is an error: it is reported, nothing is
printed, and the status is 1.)"},
    {"--output", Value, "FILE", {}, R"(
Writes the result to FILE instead of standard output ("-" for standard
output), whole or not at all: a temporary file in FILE's folder is renamed
over it, so that a failing run leaves the old FILE as it was.)"},
};

// Header's options, all taking one value except the flag --strict; none repeats and none has a
// short form. Header's input files come as operands (OperandKind::Files in Commands), not as an
// option. So --output is the only option here with the value name FILE. The --prefix prose states
// the identifier rule: a letter, then ASCII letters, digits or '_'.
constexpr OptionSpec HeaderOptions[] = {
    {"--prefix", Value, "NAME", {}, R"(
Names the constants NAME_DRVCTRL ... NAME_DATAGRAM_COUNT, the array
name_datagrams (NAME in lower case) and the include guard NAME_H, so that the
headers of several drivers (X_AXIS, Y_AXIS) compile into one program. NAME is
a C identifier of ASCII letters, digits and "_" that starts with a letter.
Without it, the names are those above.)"},
    {"--strict", Flag, {}, {}, R"(
A dangerous word in the header is an error: every one is reported, nothing is
printed, and the status is 1, so that a firmware build stops.)"},
    {"--csv", Value, "COLUMN", {}, R"(
Each input is comma-separated values, the datagram in COLUMN, as for
decode.)"},
    {"--instance", Value, "NAME", {}, R"(
The chip whose words count, in a capture of several (spi-1, spi-2); a capture
of several chips without it is refused.)"},
    {"--wordsize", Value, "BITS", {}, R"(
The word size of sigrok-cli's SPI decoder, 20 or 24, for a capture of words
(-A spi=mosi-data), as for decode.)"},
    {"--output", Value, "FILE", {}, R"(
Writes the header to FILE instead of standard output ("-" for standard
output), whole or not at all, as for encode: a make rule that fails leaves the
old header and its time.)"},
};

// Current's options, which serve the two forms listed in CurrentForms. The forward form uses
// --rsense, --cs and --vsense, and the inverse form uses --rsense with --rms or --peak. --vsense's
// value name is built from two markers, so the help shows both millivolt choices. --from and
// --from-file repeat as in encode. --from-file is the one FILE-valued option, and current takes no
// operands.
constexpr OptionSpec CurrentOptions[] = {
    {"--rsense", Value, "OHMS", {}, R"(
The sense resistor RSENSE in ohms, above 0.)"},
    {"--cs", Value, "N", {}, R"(
The current scale CS, 0 to @LargestCurrentScale@.)"},
    {"--vsense", Value, "@HighSenseMillivolts@|@LowSenseMillivolts@", {}, R"(
The sense range VSENSE in millivolts, also written with its unit
(@LowSenseMillivolts@mV).)"},
    {"--rms", Value, "AMPS", {}, R"(
The RMS current wanted, 0 or more: the setting for the largest current not
above it.)"},
    {"--peak", Value, "AMPS", {}, R"(
The peak current wanted, as for --rms.)"},
    {"--from", Repeatable, "HEX", {}, R"(
The SGCSCONF and DRVCONF datagrams printed are those of the configuration that
the datagram belongs to, with only CS and VSENSE changed, so that pasting them
back keeps its SGT, slopes and the rest. Of two datagrams of one register the
later counts.)"},
    {"--from-file", Repeatable, "FILE", {}, R"(
The same for every datagram line of FILE ("-" for standard input), in any form
decode reads, as for encode; a bad line is reported with the file's name and
its number, and nothing is printed.)"},
    {"--instance", Value, "NAME", {}, R"(
The chip whose writes count, of a --from-file capture that holds several, as
for encode.)"},
    {"--wordsize", Value, "BITS", {}, R"(
The word size of sigrok-cli's SPI decoder, 20 or 24, for a --from-file capture
of words, as for encode.)"},
    {"--register-file", Flag, {}, {}, R"(
Prints the whole register file of the configuration, with the CS and VSENSE
found and RSENSE OHMS, instead of the answer.)"},
};

// The forward and the inverse calculation take options of their own.
constexpr std::string_view CurrentForms[] = {
    "--rsense --cs --vsense",
    "--rsense (--rms | --peak) [--from] [--from-file] [--instance] [--wordsize] "
    "[--register-file]",
};

// Each entry gives, in order: the command's name, its summary, its options, its operand synopsis,
// its operand kind, its alternative forms (empty except for current), the address of its help
// prose and its run function from commands.h. commandTable returns the entries in this order, and
// the completion keeps that order when it lists command names. Names must be distinct, since
// findCommand returns the first match.
constexpr CommandSpec Commands[] = {
    {"decode",
     "show the settings that datagrams hold",
     DecodeOptions,
     "[HEX | - ...]",
     OperandKind::Datagrams,
     {},
     &DecodeProse,
     runDecode},
    {"encode",
     "compose the datagrams of the registers",
     EncodeOptions,
     "[REGISTER] [SETTING=VALUE ...]",
     OperandKind::Settings,
     {},
     &EncodeProse,
     runEncode},
    {"header",
     "write the C header of the five words read from files or standard input",
     HeaderOptions,
     "[FILE | - ...]",
     OperandKind::Files,
     {},
     &HeaderProse,
     runHeader},
    {"current",
     "the motor current of a setting, or the setting for a current",
     CurrentOptions,
     {},
     OperandKind::None,
     CurrentForms,
     &CurrentProse,
     runCurrent},
};

} // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const CommandSpec> commandTable() {
    return Commands;
}

const CommandSpec* findCommand(std::string_view name) {
    // A linear search with exact, case-sensitive comparison, so "Decode" finds nothing.
    const auto it =
        std::find_if(std::begin(Commands), std::end(Commands),
                     [name](const CommandSpec& command) { return command.name == name; });
    // Returning nullptr leaves it to the caller to decide what an unknown name means.
    return it == std::end(Commands) ? nullptr : &*it;
}

// A missing name here is a logic_error rather than a UsageError. This marks the name as one the
// program expects the table to hold.
const CommandSpec& commandNamed(std::string_view name) {
    if (const CommandSpec* command = findCommand(name))
        return *command;
    throw std::logic_error("the command table has no command " + std::string(name));
}

} // namespace travix::cli
