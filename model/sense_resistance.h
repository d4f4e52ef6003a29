#pragma once

#include <optional>
#include <string>
#include <string_view>

// The sense resistance RSENSE as text: how a register file and the tool's
// --rsense write it, and the range the window's RSense field holds.
namespace travix {

// The name of the sense resistance's line in a register file, in any case.
inline constexpr std::string_view SenseResistanceName = "RSENSE";

// The RSense field's range on the window's form, in ohms.
inline constexpr double LeastSenseResistance = 0;
inline constexpr double GreatestSenseResistance = 1000;

// Ohms with "." as decimal separator ("0.33", "1e-3"), the whole text the
// number: a finite number of at least 0; nullopt for anything else.
std::optional<double> parseSenseResistance(std::string_view text);

// Why a resistance read by parseSenseResistance cannot go into the RSense
// field ("RSENSE 1001 lies outside the range of RSense, 0 to 1000 ohms");
// nullopt when it can.
std::optional<std::string> senseResistanceOutsideRange(double ohms);

// The shortest decimal text that reads back as the same number.
std::string senseResistanceText(double ohms);

} // namespace travix
