#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Pieces of Python source for the decoder's table module: literals of the
// values the tables hold, written so that the module reads as plain data.
namespace travix::decoder_tables {

// A single-quoted Python string literal of UTF-8 text; quotes, backslashes and
// control characters escaped, everything else kept as it is (Python reads its
// source as UTF-8).
std::string pyString(std::string_view text);

// A Python tuple of the items, each already Python source; one item gets the
// trailing comma a one-item tuple needs.
std::string pyTuple(std::span<const std::string> items);

} // namespace travix::decoder_tables
