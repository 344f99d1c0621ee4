// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <string>
#include <string_view>

namespace game_log {

// The bytes between double quotes, so that whatever a client sends prints as one unambiguous,
// terminal-safe line: printable ASCII stands for itself except \ and ", written \\ and \"; tab
// and CR are \t and \r; any other byte is \xNN with two lowercase hex digits.
std::string quoted(std::string_view bytes);

} // namespace game_log
