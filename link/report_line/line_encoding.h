// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <string>
#include <string_view>

namespace serverlink {

// The bytes of a text on the wire, without a line end: one byte per UTF-16 code unit, '?' for
// every code unit outside ASCII.
std::string encodeText(std::u16string_view text);

// The bytes of one line on the wire: the text encoded as above with CR LF appended. Replaces the
// content of `bytes`, reusing its capacity.
void encodeLine(std::u16string_view text, std::string &bytes);

} // namespace serverlink
