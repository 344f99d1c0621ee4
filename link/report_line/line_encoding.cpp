// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "link/report_line/line_encoding.h"

namespace serverlink {

namespace {

void appendEncoded(std::u16string_view text, std::string &bytes)
{
    for (const char16_t unit : text)
        bytes.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
}

} // namespace

std::string encodeText(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    appendEncoded(text, bytes);
    return bytes;
}

void encodeLine(std::u16string_view text, std::string &bytes)
{
    bytes.clear();
    // One byte per code unit plus CR LF, so the appends below need no further growth.
    bytes.reserve(text.size() + 2);
    appendEncoded(text, bytes);
    bytes.append("\r\n");
}

} // namespace serverlink
