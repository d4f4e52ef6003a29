#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/form_facts.h"
#include "cli/typed_text.h"
#include "model/motor_current.h"
#include "model/register_words.h"

#include <ostream>
#include <sstream>
#include <string>

namespace travix::cli {
namespace {

constexpr std::string_view MillivoltSuffix = "mv";
constexpr int SenseRanges[] = {HighSenseRange, LowSenseRange};

std::string millivolts(int range) {
    return std::to_string(senseMillivoltsOf(range));
}

double senseResistance(const CommandLine& commandLine) {
    const std::optional<std::string_view> text = commandLine.value("--rsense");
    if (!text)
        throw UsageError("current needs --rsense OHMS");
    const std::optional<double> ohms = parseDecimal(*text);
    if (!ohms || *ohms <= 0)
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
    if (number.ends_with(MillivoltSuffix))
        number.resize(number.size() - MillivoltSuffix.size());
    const std::optional<int> value = parseInteger(trimmed(number));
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
    return std::string(entryCaption(vsense->setting, range).value_or(""));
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

ExitStatus inverse(const CommandLine& commandLine, double ohms, std::ostream& out,
                   std::ostream& err) {
    if (commandLine.has("--rms") && commandLine.has("--peak"))
        throw UsageError("current takes either --rms or --peak, not both");
    const bool rms = commandLine.has("--rms");
    const std::string_view option = rms ? "--rms" : "--peak";
    const std::string_view text = *commandLine.value(option);
    const double target = targetCurrent(option, text);
    const CurrentMeasure measure = rms ? CurrentMeasure::Rms : CurrentMeasure::Peak;

    const std::optional<CurrentSetting> best = largestCurrentNotAbove(ohms, target, measure);
    if (!best) {
        const MotorCurrent least = *motorCurrent(ohms, 0, senseVoltageOf(LowSenseRange));
        std::ostringstream message;
        message << "no setting gives " << text << " A " << (rms ? "RMS" : "peak")
                << " or less with " << *commandLine.value("--rsense") << " ohms; the least is "
                << formatCurrent(rms ? least.rms : least.peak) << " A, at CS 0 and VSENSE "
                << senseRangeCaption(LowSenseRange);
        reportError(err, message.str());
        return ExitStatus::Failure;
    }
    out << "CS:           " << best->currentScale << '\n'
        << "VSENSE:       " << senseRangeCaption(best->senseRange) << '\n';
    writeCurrents(out, best->current);
    return ExitStatus::Success;
}

} // namespace

ExitStatus runCurrent(std::span<const std::string_view> args, std::istream&, std::ostream& out,
                      std::ostream& err) {
    const CommandLine commandLine(
        args, {.flags = {}, .valueOptions = {"--rsense", "--cs", "--vsense", "--rms", "--peak"}});
    if (!commandLine.operands().empty())
        throw UsageError("current takes options only, not " +
                         quoted(commandLine.operands().front()));
    const double ohms = senseResistance(commandLine);
    const bool forwardAsked = commandLine.has("--cs") || commandLine.has("--vsense");
    const bool inverseAsked = commandLine.has("--rms") || commandLine.has("--peak");
    if (forwardAsked == inverseAsked)
        throw UsageError("current takes either --cs and --vsense, or --rms, or --peak");
    return forwardAsked ? forward(commandLine, ohms, out) : inverse(commandLine, ohms, out, err);
}

} // namespace travix::cli
