/*
 * Builds register words from SETTING=VALUE operands and prints them. runEncode first checks the
 * whole command line: an optional leading register name, then every assignment. StartingWords then
 * fills a RegisterValues from the inputs the command line names, and the assignments are applied
 * on top. Next it adds notes for settings that the selected chopper mode leaves out of the word
 * and checks the model's word warnings. The result goes out as a register file, as one register's
 * display line or as a padded table of every register, while DRVCTRL's coil-current form returns
 * before any input is read.
 */
#include "cli/form_facts.h"
#include "cli/messages.h"
#include "cli/result_output.h"
#include "cli/settings.h"
#include "cli/tool.h"
#include "model/capture_transfers.h"
#include "model/datagram_reader.h"
#include "model/page_word.h"
#include "model/register_file.h"
#include "model/text_rules.h"
#include "model/word_warnings.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace travix::cli {
namespace {

// Register names are padded to width 9 and followed by one space, so each display line starts
// after 10 characters.
constexpr std::size_t NameColumn = 10;

void note(std::ostream& err, std::string_view message) {
    reportError(err, "note: " + std::string(message));
}

// Only adds notes and never fails. The chopper mode is read from the register's current values,
// which already hold the given settings, so a mode set on the same command line counts. A register
// without the chopper-mode field stays in Standard mode.
void noteUnusedSettings(const RegisterValues& values, std::span<const SettingAssignment> given,
                        std::ostream& err) {
    for (const SettingAssignment& assignment : given) {
        const std::span<const FieldLayout> layout = registerLayout(assignment.id);
        ChopperMode mode = ChopperMode::Standard;
        for (std::size_t i = 0; i < layout.size(); ++i) {
            // Matched by address, so only the exact entry that chopperModeLayout returns
            // identifies the field.
            if (&layout[i] == &chopperModeLayout())
                mode = selectedChopperMode(values.value(assignment.id, i));
        }
        if (!reachesWord(layout[assignment.index], mode))
            note(err, std::string(layout[assignment.index].setting.field) + " does not reach the " +
                          std::string(registerInfo(assignment.id).name) +
                          " word in the chopper mode selected");
    }
}

// The model's warnings on the words printed, each naming its register; TOFF
// 0 keeps the note encode has always given it. With --strict each is an
// error. True when the words may be printed.
bool checkWords(const RegisterValues& values, std::optional<RegisterId> only, bool strict,
                std::ostream& err) {
    bool none = true;
    for (RegisterId id : AllRegisters) {
        if (only && *only != id)
            continue;
        std::vector<WordWarning> warnings = wordWarnings(values.word(id));
        // Taken before TOFF 0 is removed, so with --strict that warning also keeps the words from
        // being printed.
        none &= warnings.empty();
        // Without --strict, each word's driver-disabled warnings become one note instead of a
        // warning.
        if (!strict && std::erase_if(warnings, [](const WordWarning& warning) {
                           return warning.kind == WordWarningKind::DriverDisabled;
                       }) > 0)
            note(err, "the CHOPCONF word has TOFF 0, which disables the driver");
        reportWordWarnings(err, {},
                           std::string(registerInfo(id).name) + " " + hexText(values.word(id)),
                           warnings, strict);
    }
    return none || !strict;
}

// The value of --rsense, by the register file's rule for RSENSE and within
// the range the window's RSense field holds.
double senseResistanceOption(std::string_view text) {
    // A value that parses but lies outside the range gets the model's own wording after "--rsense:
    // ".
    const std::optional<double> ohms = parseSenseResistance(trimmed(text));
    if (!ohms)
        throw UsageError("--rsense takes ohms, at least 0, with \".\" as decimal separator, such "
                         "as 0.33, not " +
                         quoted(text));
    if (const std::optional<std::string> outside = senseResistanceOutsideRange(*ohms))
        throw UsageError("--rsense: " + *outside);
    return *ohms;
}

} // namespace

ExitStatus runEncode(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                     std::ostream& err) {
    const CommandLine commandLine(args, commandNamed("encode").options);
    const ResultOutput output(commandLine);
    const bool registerFile = commandLine.has("--register-file");
    std::optional<double> senseResistance;
    // Checked before any input is read, so a wrong combination ends as a usage error with nothing
    // printed.
    if (const std::optional<std::string_view> rsense = commandLine.value("--rsense")) {
        if (!registerFile)
            throw UsageError("--rsense goes into a register file only; give --register-file too");
        senseResistance = senseResistanceOption(*rsense);
    }
    std::optional<std::string> instance = chipInstance(commandLine);
    const std::vector<std::string_view>& operands = commandLine.operands();
    std::optional<RegisterId> only;
    std::size_t firstSetting = 0;
    // An operand without '=' in first place is a register name and limits both the assignments and
    // the output to that register. "CHOPCONF TBL=1" gives only CHOPCONF and firstSetting 1, while
    // "TBL=1" is parsed without a register.
    if (!operands.empty() && operands.front().find('=') == std::string_view::npos) {
        only = registerNamed(operands.front());
        if (!only)
            throw UsageError("unknown register " + quoted(operands.front()) +
                             "; registers: " + registerNameList());
        firstSetting = 1;
    }
    if (only == RegisterId::DrvCtrl)
        if (const std::optional<RegisterWord> word =
                coilCurrentWord(std::span(operands).subspan(firstSetting))) {
            // This form prints a word composed from its operands alone, so --register-file and any
            // repeated option are refused.
            if (registerFile || !commandLine.repeated().empty())
                throw UsageError("DRVCTRL's coil-current form is composed from its four settings "
                                 "alone, without --register-file, --from or --from-file");
            output.write(out, displayLine(*word) + '\n');
            return ExitStatus::Success;
        }
    // All assignments are parsed before input is read, so a bad operand never consumes standard
    // input.
    std::vector<SettingAssignment> given;
    for (std::size_t i = firstSetting; i < operands.size(); ++i)
        given.push_back(only ? parseAssignment(*only, operands[i]) : parseAssignment(operands[i]));

    RegisterValues values;
    StartingWords starting(values, err, std::move(instance));
    const bool allLoaded = starting.loadAll(commandLine, in);
    if (!allLoaded)
        return ExitStatus::Failure;

    // Applied after loading, so a setting given here overrides the loaded word.
    for (const SettingAssignment& assignment : given)
        values.set(assignment.id, assignment.index, assignment.value);
    noteUnusedSettings(values, given, err);
    if (!checkWords(values, only, commandLine.has("--strict"), err))
        return ExitStatus::Failure;

    if (registerFile) {
        // --rsense wins over the sense resistance that the starting words supply.
        output.write(
            out, registerFileOf(values, only,
                                senseResistance ? senseResistance : starting.senseResistance()));
        return ExitStatus::Success;
    }
    if (only) {
        output.write(out, displayLine(values.word(*only)) + '\n');
        return ExitStatus::Success;
    }
    std::string lines;
    for (RegisterId id : AllRegisters) {
        appendPadded(lines, registerInfo(id).name, NameColumn - 1);
        lines += ' ';
        lines += displayLine(values.word(id));
        lines += '\n';
    }
    output.write(out, lines);
    return ExitStatus::Success;
}

} // namespace travix::cli
