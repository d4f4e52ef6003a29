#pragma once

#include "model/register_words.h"

#include <cstddef>
#include <string_view>

// Settings named on the command line and the values typed for them. A setting
// is named by its control (CbDrvCtrlMRes) or its field (MRES), in any case.
// A list value is an entry's caption first, since for lists such as MRES the
// captions are the numbers a user means ("256" is the entry "256", index 8);
// "#N" always gives the index N. A plain number that is no caption is taken
// as an index only in lists without numeric captions ("TBL=2"), so that
// "MRES=1" is an error rather than silently the entry "2".
// Every failure is a UsageError whose message lists what would be accepted.
namespace travix::cli {

// The setting's position in registerLayout(id).
std::size_t settingIndex(RegisterId id, std::string_view name);

int parseSettingValue(const Setting& setting, std::string_view text);

} // namespace travix::cli
