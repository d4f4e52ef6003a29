#pragma once

#include "model/coil_current.h"
#include "model/datagram_decoding.h"
#include "model/register_words.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A word's settings in one line, as the window shows them, for the comments
// that register files and firmware headers carry.
namespace travix {

// The caption of a list's entry as the client shows it (the window's list, the
// tool's table of the form); nullopt when the index names no entry.
using EntryCaptions = std::function<std::optional<std::string>(const Setting& setting, int index)>;

// What every client shows for a list's index that names no entry (MRES decodes
// to -1..-7 for some words), in place of a caption.
inline constexpr std::string_view NoEntryText = "(no entry)";

// Every setting the word assigns, in page order, as FIELD=value: a list's
// entry by its caption in double quotes, NoEntryText for an index without
// one, a check as 0 or 1, a spin box's value as a signed number:
//   TBL="16 clocks" CHM="standard" RNDTF=0 TOFF=0 HDEC="16 clocks" HEND=0 HSTR=1
std::string describeSettings(const DecodedRegister& decoded, const EntryCaptions& captions);

// The settings of a configuration's word: DRVCTRL in the form that the
// configuration's DRVCONF sets (PHA=0 CA=248 PHB=1 CB=0 with SDOFF set),
// every other word as describeSettings.
std::string describeConfigurationWord(const DecodedRegister& decoded, DrvCtrlForm drvCtrlForm,
                                      const EntryCaptions& captions);

} // namespace travix
