// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "swarm/utf8_text.h"

namespace swarm {

namespace {

// What a lead byte tells: how many continuation bytes follow and the payload bits it carries.
struct Lead {
    int continuations;
    char32_t bits;
    // The smallest code point of this length: a longer form of a smaller one is not UTF-8.
    char32_t smallest;
};

// Goes by the high bits 0xxxxxxx, 110xxxxx, 1110xxxx and 11110xxx; a continuation byte, or 0xF8
// and above, leads nothing.
std::optional<Lead> leadOf(unsigned char byte)
{
    if (byte < 0x80)
        return Lead{0, byte, 0};
    if ((byte & 0xE0) == 0xC0)
        return Lead{1, byte & 0x1Fu, 0x80};
    if ((byte & 0xF0) == 0xE0)
        return Lead{2, byte & 0x0Fu, 0x800};
    if ((byte & 0xF8) == 0xF0)
        return Lead{3, byte & 0x07u, 0x10000};
    return std::nullopt;
}

} // namespace

std::optional<std::u16string> utf16FromUtf8(std::string_view text)
{
    std::u16string result;
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<Lead> lead = leadOf(static_cast<unsigned char>(text[i++]));
        // Fails when the text ends before all the continuation bytes have come.
        if (!lead || text.size() - i < static_cast<std::size_t>(lead->continuations))
            return std::nullopt;
        char32_t point = lead->bits;
        for (int n = 0; n < lead->continuations; ++n) {
            const auto byte = static_cast<unsigned char>(text[i++]);
            if ((byte & 0xC0) != 0x80)
                return std::nullopt;
            point = point << 6 | (byte & 0x3Fu);
        }
        // Refuses overlong forms, points past U+10FFFF and surrogates; C0 80 decodes to 0, below
        // 0x80, so it is refused.
        if (point < lead->smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return std::nullopt;
        if (point < 0x10000) {
            result.push_back(static_cast<char16_t>(point));
        } else {
            // A pair of surrogates: U+1F600 less 0x10000 is 0xF600, giving 0xD800 + 0x3D = 0xD83D
            // and 0xDC00 + 0x200 = 0xDE00.
            point -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
        }
    }
    return result;
}

} // namespace swarm
