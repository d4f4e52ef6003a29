/*
 * Answers the current command in one of two directions. Given --cs and --vsense, forward prints
 * the RMS and peak coil current for the --rsense resistance. Given --rms or --peak, inverse asks
 * largestCurrentNotAbove for the best setting and prints either a text answer with the two
 * affected register words or a whole register file. The registers for that output are loaded
 * before the search, so a bad --from-file line stops the command first. Bad options throw
 * UsageError, and a target below every setting returns Failure with a message on err.
 */
#include "cli/form_facts.h"
#include "cli/settings.h"
#include "cli/tool.h"
#include "model/motor_current.h"
#include "model/register_words.h"
#include "model/text_rules.h"

#include <charconv>
#include <ostream>
#include <string>
#include <utility>

namespace travix::cli {
namespace {

constexpr std::string_view MillivoltSuffix = "mv";

std::string millivolts(int range) {
    return std::to_string(senseMillivoltsOf(range));
}

double senseResistance(const CommandLine& commandLine) {
    // --rsense is needed in both modes, and runCurrent reads it before checking the mode, so its
    // absence is the first error reported.
    const std::optional<std::string_view> text = commandLine.value("--rsense");
    if (!text)
        throw UsageError("current needs --rsense OHMS");
    const std::optional<double> ohms = parseDecimal(*text);
    // givesCurrent decides which resistances are accepted, and a text that parses but fails it
    // gets the same message as one that does not parse.
    if (!ohms || !givesCurrent(*ohms))
        throw UsageError("--rsense takes a resistance in ohms above 0, not " + quoted(*text));
    return *ohms;
}

int currentScale(std::string_view text) {
    const std::optional<int> cs = parseInteger(text);
    if (!cs || *cs < 0 || *cs > largestCurrentScale())
        throw UsageError("--cs takes an integer in 0.." + std::to_string(largestCurrentScale()) +
                         ", not " + quoted(text));
    return *cs;
}

// A range's full-scale voltage in millivolts, with or without "mV"; gives
// the index of the VSENSE list.
int senseRange(std::string_view text) {
    std::string number = looseForm(text);
    // The suffix is matched against looseForm's result, in the case MillivoltSuffix is written in,
    // and the number left over is trimmed before parsing.
    if (number.ends_with(MillivoltSuffix))
        number.resize(number.size() - MillivoltSuffix.size());
    const std::optional<int> value = parseInteger(trimmed(number));
    // A value that did not parse is nullopt and equals no range, so it falls through to the
    // refusal. The text "165mV" yields 165 and returns LowSenseRange.
    for (int range : SenseRanges) {
        if (value == senseMillivoltsOf(range))
            return range;
    }
    throw UsageError("--vsense takes " + millivolts(HighSenseRange) + " or " +
                     millivolts(LowSenseRange) + " (millivolts), not " + quoted(text));
}

double targetCurrent(std::string_view option, std::string_view text) {
    const std::optional<double> amperes = parseDecimal(text);
    if (!amperes || *amperes < 0)
        throw UsageError(std::string(option) + " takes a current in amperes, 0 or more, not " +
                         quoted(text));
    return *amperes;
}

std::string senseRangeCaption(int range) {
    const FieldLayout* vsense = findLayout("CbDrvConfVSense");
    // The range is shown by the caption of its entry in the VSENSE field's layout. An index
    // without a caption shows as an empty string.
    return std::string(entryCaption(vsense->setting, range).value_or(""));
}

// A bound in a refusal, with as many digits as it takes to lie on the right
// side of the target (at least four significant ones): "the least is
// 0.01105 A" for a target of 0.011, where the three decimals of the current
// texts would read "0.011".
std::string boundText(double bound, double target) {
    constexpr int LeastDigits = 4;
    constexpr int MostDigits = 17;
    char text[32];
    // Tries 4, 5, 6 and more significant digits until the shown text, read back, lies strictly on
    // the bound's side of the target. For bound 0.0110004 and target 0.011, 4 and 5 digits give
    // "0.011", which equals the target, and 6 digits give "0.0110004", which is returned. At 17
    // digits a double reads back as itself, so the loop stops there whatever the comparison says.
    for (int digits = LeastDigits;; ++digits) {
        const auto [end, ec] =
            std::to_chars(text, text + sizeof text, bound, std::chars_format::general, digits);
        const std::string shown(text, end);
        const double read = *parseDecimal(shown);
        if (digits == MostDigits || (bound > target ? read > target : read < target))
            return shown;
    }
}

// The words of the two registers whose settings the answer gives, with the
// other settings those of `values`: the window's initial ones, or those of
// the configuration given.
void writeWords(std::ostream& out, RegisterValues values, const CurrentSetting& setting) {
    values.set("EditSGSConfCurrentScale", setting.currentScale);
    values.set("CbDrvConfVSense", setting.senseRange);
    for (RegisterId id : {RegisterId::SgcsConf, RegisterId::DrvConf}) {
        std::string label;
        // The register name and colon are padded to 14 characters, the width of captions such as
        // "RMS current:  ", so the words start in the same column as the currents.
        appendPadded(label, std::string(registerInfo(id).name) + ":", 14);
        out << label << displayLine(values.word(id)) << '\n';
    }
}

void writeCurrents(std::ostream& out, const MotorCurrent& current) {
    out << "RMS current:  " << formatCurrent(current.rms) << " A\n"
        << "Peak current: " << formatCurrent(current.peak) << " A\n";
}

ExitStatus forward(const CommandLine& commandLine, double ohms, std::ostream& out) {
    const std::optional<std::string_view> cs = commandLine.value("--cs");
    const std::optional<std::string_view> vsense = commandLine.value("--vsense");
    if (!cs || !vsense)
        throw UsageError("current needs both --cs N and --vsense " + millivolts(HighSenseRange) +
                         "|" + millivolts(LowSenseRange));
    const int range = senseRange(*vsense);
    const std::optional<MotorCurrent> current =
        motorCurrent(ohms, static_cast<std::uint32_t>(currentScale(*cs)), senseVoltageOf(range));
    writeCurrents(out, *current);
    return ExitStatus::Success;
}

// The configuration the answer's CS and VSENSE go into: the window's initial
// settings with the --from and --from-file datagrams loaded, in the order
// given; nullopt after a bad line of a --from-file.
std::optional<RegisterValues> configuration(const CommandLine& commandLine,
                                            std::optional<std::string> instance, std::istream& in,
                                            std::ostream& err) {
    RegisterValues values;
    StartingWords starting(values, err, std::move(instance));
    const bool allLoaded = starting.loadAll(commandLine, in);
    if (!allLoaded)
        return std::nullopt;
    return values;
}

ExitStatus inverse(const CommandLine& commandLine, double ohms, std::optional<std::string> instance,
                   std::istream& in, std::ostream& out, std::ostream& err) {
    if (commandLine.has("--rms") && commandLine.has("--peak"))
        throw UsageError("current takes either --rms or --peak, not both");
    const bool rms = commandLine.has("--rms");
    const std::string_view option = rms ? "--rms" : "--peak";
    const std::string_view text = *commandLine.value(option);
    const double target = targetCurrent(option, text);
    const CurrentMeasure measure = rms ? CurrentMeasure::Rms : CurrentMeasure::Peak;

    // Both texts read as numbers, so they hold nothing a terminal would act on.
    const std::string asked = std::string(text) + " A " + (rms ? "RMS" : "peak");
    // The resistance is echoed as typed rather than as parsed, and these two texts appear in every
    // refusal and note below.
    const std::string with = " with " + std::string(*commandLine.value("--rsense")) + " ohms";

    // The configuration is loaded before any setting is searched, so a bad --from-file line ends
    // the command with Failure even when the target could be reached.
    const std::optional<RegisterValues> values =
        configuration(commandLine, std::move(instance), in, err);
    if (!values)
        return ExitStatus::Failure;

    const CurrentRange range = *currentRange(ohms);
    const auto settingText = [](const CurrentSetting& setting) {
        return "CS " + std::to_string(setting.currentScale) + " and VSENSE " +
               senseRangeCaption(setting.senseRange);
    };
    // When no setting is at or below the target, the refusal names the least current of this
    // resistance and the setting that gives it.
    const std::optional<CurrentSetting> best = largestCurrentNotAbove(ohms, target, measure);
    if (!best) {
        reportError(err, "no setting gives " + asked + " or less" + with + "; the least is " +
                             boundText(measuredCurrent(range.least.current, measure), target) +
                             " A, at " + settingText(range.least));
        return ExitStatus::Failure;
    }
    const double largest = measuredCurrent(range.largest.current, measure);
    // A target above every setting still succeeds with the largest setting. The note on err only
    // says that the target was not reached.
    if (currentAbove(target, largest))
        reportError(err, "note: " + asked + " is above every setting" + with + "; the largest is " +
                             boundText(largest, target) + " A, at " + settingText(range.largest));
    // With --register-file the output is the loaded configuration with the chosen CS and VSENSE
    // set, written as a register file, and no text answer is written.
    if (commandLine.has("--register-file")) {
        RegisterValues file = *values;
        file.set("EditSGSConfCurrentScale", best->currentScale);
        file.set("CbDrvConfVSense", best->senseRange);
        out << registerFileOf(file, std::nullopt, ohms);
        return ExitStatus::Success;
    }
    out << "CS:           " << best->currentScale << '\n'
        << "VSENSE:       " << senseRangeCaption(best->senseRange) << '\n';
    writeCurrents(out, best->current);
    writeWords(out, *values, *best);
    return ExitStatus::Success;
}

} // namespace

ExitStatus runCurrent(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                      std::ostream& err) {
    const CommandLine commandLine(args, commandNamed("current").options);
    if (!commandLine.operands().empty())
        throw UsageError("current takes options only, not " +
                         quoted(commandLine.operands().front()));
    const double ohms = senseResistance(commandLine);
    const bool forwardAsked = commandLine.has("--cs") || commandLine.has("--vsense");
    const bool inverseAsked = commandLine.has("--rms") || commandLine.has("--peak");
    // Equal flags cover both cases: no mode at all, and both modes together, such as --cs with
    // --rms.
    if (forwardAsked == inverseAsked)
        throw UsageError("current takes either --cs and --vsense, or --rms, or --peak");
    // These options only feed the inverse answer, so giving them with --cs or --vsense is refused
    // rather than ignored.
    if (forwardAsked && (commandLine.has("--from") || commandLine.has("--from-file") ||
                         commandLine.has("--register-file")))
        throw UsageError("--from, --from-file and --register-file go with --rms or --peak");
    std::optional<std::string> instance = chipInstance(commandLine);
    return forwardAsked ? forward(commandLine, ohms, out)
                        : inverse(commandLine, ohms, std::move(instance), in, out, err);
}

} // namespace travix::cli
