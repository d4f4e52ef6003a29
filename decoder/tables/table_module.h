#pragma once

#include "model/register_words.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The Python table module of the protocol decoder, written from the register
// model: every register's layouts with the text of each code of each field,
// the reply's flags and readouts, and the fields the conversation rules read.
// The decoder's Python holds the mechanism only and reads all of this.
namespace travix::decoder_tables {

// The caption of a list's entry as the window shows it; nullopt when the
// index names no entry.
using EntryCaption = std::function<std::optional<std::string>(const Setting&, int index)>;

// The module's source; version names the tables in the decoder's texts.
std::string tableModule(std::string_view version, const EntryCaption& caption);

} // namespace travix::decoder_tables
