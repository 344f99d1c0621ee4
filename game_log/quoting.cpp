// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game_log/quoting.h"

namespace game_log {

std::string quoted(std::string_view bytes)
{
    static constexpr char hexDigits[] = "0123456789abcdef";

    std::string text;
    // Reserves room for the usual case, all printable bytes plus the two quotes; escapes only make
    // the string longer.
    text.reserve(bytes.size() + 2);
    text += '"';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            text += '\\';
            text += c;
        } else if (c == '\t') {
            text += "\\t";
        } else if (c == '\r') {
            text += "\\r";
        } else if (byte >= 0x20 && byte <= 0x7e) {
            text += c;
        } else {
            // Any other byte becomes its value in hex, e.g. 0x1b gives \x1b and a newline gives
            // \x0a, because only tab and CR have letter escapes.
            text += "\\x";
            text += hexDigits[byte >> 4];
            text += hexDigits[byte & 0xf];
        }
    }
    text += '"';
    return text;
}

} // namespace game_log
