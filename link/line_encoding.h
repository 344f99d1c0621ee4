// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <string>
#include <string_view>

namespace serverlink {

// The bytes of one line on the wire: the text with CR LF appended, one byte per UTF-16 code unit,
// '?' for every code unit outside ASCII. Replaces the content of `bytes`, reusing its capacity.
void encodeLine(std::u16string_view text, std::string &bytes);

} // namespace serverlink
