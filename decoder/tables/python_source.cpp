/*
 * Builds Python literals as text: pyString escapes the input byte by byte, and pyTuple joins items
 * that are already Python source.
 */
#include "decoder/tables/python_source.h"

#include <cstdio>

namespace travix::decoder_tables {

std::string pyString(std::string_view text) {
    std::string literal = "'";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\'' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            literal += escape;
        } else {
            literal += c;
        }
    }
    return literal + '\'';
}

std::string pyTuple(std::span<const std::string> items) {
    std::string tuple = "(";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            tuple += items[i].starts_with('\n') ? "," : ", ";
        tuple += items[i];
    }
    if (items.size() == 1)
        tuple += ',';
    return tuple + ')';
}

} // namespace travix::decoder_tables
