/*
 * Runs the tool's current command through runTool and checks its exact standard output, standard
 * error and exit status in four parameterised suites. Forward cases turn CS and VSENSE into RMS
 * and peak amperes. Inverse cases turn an --rms or --peak target into a setting with its SGCSCONF
 * and DRVCONF words. Unreachable targets end with status 1, and malformed or conflicting options
 * with status 2. Each case holds only the options, and currentArgs puts the command name in front
 * of them. Every suite names its tests by the case's name field, so those names must stay unique
 * and valid as test names.
 */
#include "tool_run.h"

#include "model/register_words.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Takes the options by value, so the case's own vector stays untouched while "current" becomes the
// first argument: {"--rms", "1"} turns into {"current", "--rms", "1"}.
std::vector<std::string> currentArgs(std::vector<std::string> options) {
    options.insert(options.begin(), "current");
    return options;
}

// One forward case: options that give CS and VSENSE, with the RMS and peak amperes as the exact
// text the tool prints after "RMS current:  " and "Peak current: ".
struct ForwardCase {
    const char* name;
    std::vector<std::string> options;
    std::string rms;
    std::string peak;
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const ForwardCase& c, std::ostream* os) {
    *os << c.name;
}

class CurrentForward : public testing::TestWithParam<ForwardCase> {};

TEST_P(CurrentForward, PrintsRmsAndPeakAsTheWindowShowsThem) {
    const ForwardCase& c = GetParam();
    const ToolRun run = runTool(currentArgs(c.options));
    // The expected texts of the cases below fit peak = (CS + 1) / 32 × VSENSE / RSENSE and RMS =
    // peak / √2. For example, CS 31, 310 mV and 0.33 ohm give 0.31 / 0.33 = 0.9394 A peak and
    // 0.6643 A RMS, printed as 0.939 and 0.664.
    EXPECT_EQ(run.out, "RMS current:  " + c.rms + " A\nPeak current: " + c.peak + " A\n");
    // A forward result draws no note on standard error and always ends with status 0.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// The cases cover both ends of the CS range at both VSENSE levels, the --opt=value form with an mV
// unit, options in any order, and exponent notation. The last one is a tiny resistor: 0.001 ohm
// gives 310 A peak and 219.203 A RMS, which rounds to five significant digits, 219.20, and is
// still printed with three decimals as 219.200.
INSTANTIATE_TEST_SUITE_P(
    Settings, CurrentForward,
    testing::Values(
        ForwardCase{
            "CS31_310mV", {"--rsense", "0.33", "--cs", "31", "--vsense", "310"}, "0.664", "0.939"},
        ForwardCase{
            "CS31_165mV", {"--rsense", "0.33", "--cs", "31", "--vsense", "165"}, "0.354", "0.500"},
        ForwardCase{"CS0_310mV_window_start",
                    {"--rsense", "0.33", "--cs", "0", "--vsense", "310"},
                    "0.021",
                    "0.029"},
        ForwardCase{"CS0_165mV_with_unit_and_equals_form",
                    {"--rsense=0.33", "--cs=0", "--vsense=165mV"},
                    "0.011",
                    "0.016"},
        ForwardCase{"Options_in_any_order_and_exponent_notation",
                    {"--vsense", "310", "--cs", "31", "--rsense", "3.3e-1"},
                    "0.664",
                    "0.939"},
        ForwardCase{"Tiny_resistor_gives_five_significant_digits",
                    {"--rsense", "0.001", "--cs", "31", "--vsense", "310"},
                    "219.200",
                    "310.000"}),
    [](const auto& info) { return std::string(info.param.name); });

// One inverse case holds a target current, the CS and VSENSE the tool must choose, the RMS and
// peak it prints for them, and the SGCSCONF and DRVCONF words in hexadecimal. It also holds the
// expected standard error, empty by default because only a target above every setting draws a
// note.
struct InverseCase {
    const char* name;
    std::vector<std::string> options;
    std::string cs;
    std::string vsense;
    std::string rms;
    std::string peak;
    std::string sgcsconf; // the words the answer implies
    std::string drvconf;
    std::string err = "";
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const InverseCase& c, std::ostream* os) {
    *os << c.name;
}

class CurrentInverse : public testing::TestWithParam<InverseCase> {};

TEST_P(CurrentInverse, FindsTheLargestCurrentNotAboveTheTarget) {
    const InverseCase& c = GetParam();
    const ToolRun run = runTool(currentArgs(c.options));
    // Builds one expected word line: the hexadecimal text, a space, then the same value as 20
    // binary digits from the library's IntToBinStr, so hex and binary columns must agree.
    const auto line = [](const std::string& hex) {
        return hex + " " + travix::IntToBinStr(std::stoul(hex, nullptr, 16), 20) + "\n";
    };
    // The inverse output puts CS and VSENSE before the currents and both register words after
    // them. Even a target above every setting still prints the largest setting and exits 0, with
    // its note going to standard error only.
    EXPECT_EQ(run.out, "CS:           " + c.cs + "\nVSENSE:       " + c.vsense +
                           "\nRMS current:  " + c.rms + " A\nPeak current: " + c.peak +
                           " A\nSGCSCONF:     " + line(c.sgcsconf) +
                           "DRVCONF:      " + line(c.drvconf));
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, 0);
}

// The tool picks the largest current not above the target, comparing currents as their
// three-decimal text reads, and breaks ties by the larger CS. For 0.5 A RMS, CS 23 at 310 mV gives
// 24/32 × 0.9394 = 0.7045 A peak and 0.498 A RMS. A note on a too-high target gives the largest
// current in just enough digits to stay above the target. The expected words differ only in CS
// (0C0017 for 23, 0C001F for 31) and in DRVCONF's 000040 bit, which is set for 165mV.
INSTANTIATE_TEST_SUITE_P(
    Targets, CurrentInverse,
    testing::Values(
        // CS 24 at 310 mV would give 0.519 A.
        InverseCase{"RMS_half_ampere",
                    {"--rsense", "0.33", "--rms", "0.5"},
                    "23",
                    "310mV",
                    "0.498",
                    "0.705",
                    "0C0017",
                    "0E0000"},
        // 165 mV / 0.33 ohm is exactly the target, despite the rounding of both decimals.
        InverseCase{"Peak_target_reached_exactly",
                    {"--rsense", "0.33", "--peak", "0.5"},
                    "31",
                    "165mV",
                    "0.354",
                    "0.500",
                    "0C001F",
                    "0E0040"},
        // CS 7 at 310 mV gives 0.16606 A, CS 14 at 165 mV 0.16573 A: both read 0.166.
        InverseCase{"Currents_that_read_the_same_prefer_the_larger_CS",
                    {"--rsense", "0.33", "--rms", "0.1661"},
                    "14",
                    "165mV",
                    "0.166",
                    "0.234",
                    "0C000E",
                    "0E0040"},
        InverseCase{"Target_above_every_setting_gives_the_largest_with_a_note",
                    {"--rsense", "0.33", "--peak", "100"},
                    "31",
                    "310mV",
                    "0.664",
                    "0.939",
                    "0C001F",
                    "0E0000",
                    "travix-datagram: note: 100 A peak is above every setting with 0.33 ohms; the "
                    "largest is 0.9394 A, at CS 31 and VSENSE 310mV\n"},
        // The largest RMS current is 0.664252 A: four digits (0.6643) would not be below.
        InverseCase{"Target_just_above_the_largest_gets_digits_enough",
                    {"--rsense", "0.33", "--rms", "0.66428"},
                    "31",
                    "310mV",
                    "0.664",
                    "0.939",
                    "0C001F",
                    "0E0000",
                    "travix-datagram: note: 0.66428 A RMS is above every setting with 0.33 ohms; "
                    "the largest is 0.66425 A, at CS 31 and VSENSE 310mV\n"},
        InverseCase{"Target_equal_to_the_largest_gets_no_note",
                    {"--rsense", "0.33", "--peak", "0.9393939393939394"},
                    "31",
                    "310mV",
                    "0.664",
                    "0.939",
                    "0C001F",
                    "0E0000"},
        InverseCase{"Smallest_setting_reached_exactly",
                    {"--rsense", "0.33", "--peak", "0.015625"},
                    "0",
                    "165mV",
                    "0.011",
                    "0.016",
                    "0C0000",
                    "0E0040"}),
    [](const auto& info) { return std::string(info.param.name); });

// Options the tool refuses, and the message it gives.
struct RefusedCase {
    const char* name;
    std::vector<std::string> options;
    // The expected standard error without the "travix-datagram: " prefix and the final newline,
    // which each test adds itself.
    std::string err;
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class CurrentUnreachable : public testing::TestWithParam<RefusedCase> {};

TEST_P(CurrentUnreachable, IsReportedWithTheLeastCurrentInDigitsEnough) {
    const ToolRun run = runTool(currentArgs(GetParam().options));
    EXPECT_EQ(run.out, "");
    // The least current is given in four significant digits, or more when that text would not be
    // above the target, as for a 0.01562 A peak target. For a target of 0, the four-digit 0.01562
    // is enough. Nothing reaches standard output, and the status is 1, not the usage status 2,
    // although both suites share RefusedCase.
    EXPECT_EQ(run.err, "travix-datagram: " + GetParam().err + "\n");
    EXPECT_EQ(run.status, 1);
}

// The least RMS current with 0.33 ohms is 0.0110485 A and reads 0.011 in
// the current texts: a refusal of 0.011 A must show more.
INSTANTIATE_TEST_SUITE_P(
    Targets, CurrentUnreachable,
    testing::Values(
        RefusedCase{"Well_below",
                    {"--rsense", "0.33", "--rms", "0.01"},
                    "no setting gives 0.01 A RMS or less with 0.33 ohms; the least is 0.01105 "
                    "A, at CS 0 and VSENSE 165mV"},
        RefusedCase{"Where_three_decimals_would_read_the_same",
                    {"--rsense", "0.33", "--rms", "0.011"},
                    "no setting gives 0.011 A RMS or less with 0.33 ohms; the least is 0.01105 "
                    "A, at CS 0 and VSENSE 165mV"},
        // The least peak current is 0.015625 A, which four digits round to 0.01562.
        RefusedCase{"Just_below_needs_more_digits",
                    {"--rsense", "0.33", "--peak", "0.01562"},
                    "no setting gives 0.01562 A peak or less with 0.33 ohms; the least is "
                    "0.015625 A, at CS 0 and VSENSE 165mV"},
        RefusedCase{"Zero",
                    {"--rsense", "0.33", "--peak", "0"},
                    "no setting gives 0 A peak or less with 0.33 ohms; the least is 0.01562 A, "
                    "at CS 0 and VSENSE 165mV"}),
    [](const auto& info) { return std::string(info.param.name); });

class CurrentBadInput : public testing::TestWithParam<RefusedCase> {};

TEST_P(CurrentBadInput, IsAUsageErrorWithNothingOnStandardOutput) {
    const RefusedCase& c = GetParam();
    const ToolRun run = runTool(currentArgs(c.options));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "travix-datagram: " + c.err + "\n");
    // Every mistake below is a usage error with status 2 and an empty standard output, whether a
    // value is malformed, out of range, missing or repeated, or the forward and inverse forms are
    // mixed.
    EXPECT_EQ(run.status, 2);
}

// The shared start of every refused --rsense value; each case appends the value quoted as given,
// so "0,33", "0", "-0.33" and "inf" are each named back.
const std::string RsenseError = "--rsense takes a resistance in ohms above 0, not ";

// Each message names the option and quotes the text given. CS must be an integer from 0 to 31, and
// VSENSE exactly 310 or 165 millivolts. Targets must be plain numbers of 0 or more, so "1A" is
// refused. Only one of the CS/VSENSE pair, --rms or --peak may be used. An option given twice,
// given without its value, or unknown is refused.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, CurrentBadInput,
    testing::Values(
        RefusedCase{
            "Resistance_not_a_number", {"--rsense", "abc", "--rms", "1"}, RsenseError + "\"abc\""},
        RefusedCase{"Resistance_with_decimal_comma",
                    {"--rsense", "0,33", "--rms", "1"},
                    RsenseError + "\"0,33\""},
        RefusedCase{"Resistance_zero", {"--rsense", "0", "--rms", "1"}, RsenseError + "\"0\""},
        RefusedCase{
            "Resistance_negative", {"--rsense", "-0.33", "--rms", "1"}, RsenseError + "\"-0.33\""},
        RefusedCase{
            "Resistance_infinite", {"--rsense", "inf", "--rms", "1"}, RsenseError + "\"inf\""},
        RefusedCase{"Resistance_missing", {"--rms", "1"}, "current needs --rsense OHMS"},
        RefusedCase{"CS_above_31",
                    {"--rsense", "0.33", "--cs", "32", "--vsense", "310"},
                    "--cs takes an integer in 0..31, not \"32\""},
        RefusedCase{"CS_negative",
                    {"--rsense", "0.33", "--cs", "-1", "--vsense", "310"},
                    "--cs takes an integer in 0..31, not \"-1\""},
        RefusedCase{"CS_fraction",
                    {"--rsense", "0.33", "--cs", "1.5", "--vsense", "310"},
                    "--cs takes an integer in 0..31, not \"1.5\""},
        RefusedCase{"VSENSE_other_than_310_or_165",
                    {"--rsense", "0.33", "--cs", "1", "--vsense", "300"},
                    "--vsense takes 310 or 165 (millivolts), not \"300\""},
        RefusedCase{"VSENSE_in_volts",
                    {"--rsense", "0.33", "--cs", "1", "--vsense", "0.31"},
                    "--vsense takes 310 or 165 (millivolts), not \"0.31\""},
        RefusedCase{"CS_without_VSENSE",
                    {"--rsense", "0.33", "--cs", "1"},
                    "current needs both --cs N and --vsense 310|165"},
        RefusedCase{"Negative_target",
                    {"--rsense", "0.33", "--rms", "-0.1"},
                    "--rms takes a current in amperes, 0 or more, not \"-0.1\""},
        RefusedCase{"Target_not_a_number",
                    {"--rsense", "0.33", "--peak", "1A"},
                    "--peak takes a current in amperes, 0 or more, not \"1A\""},
        RefusedCase{"Both_forward_and_inverse",
                    {"--rsense", "0.33", "--cs", "1", "--vsense", "310", "--rms", "1"},
                    "current takes either --cs and --vsense, or --rms, or --peak"},
        RefusedCase{"Neither_forward_nor_inverse",
                    {"--rsense", "0.33"},
                    "current takes either --cs and --vsense, or --rms, or --peak"},
        RefusedCase{"RMS_and_peak_together",
                    {"--rsense", "0.33", "--rms", "1", "--peak", "1"},
                    "current takes either --rms or --peak, not both"},
        RefusedCase{"Option_given_twice",
                    {"--rsense", "0.33", "--rsense", "0.5", "--rms", "1"},
                    "--rsense is given twice"},
        RefusedCase{"Option_without_value", {"--rms", "1", "--rsense"}, "--rsense needs a value"},
        RefusedCase{
            "Unknown_option", {"--rsense", "0.33", "--amps", "1"}, "unknown option --amps"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
