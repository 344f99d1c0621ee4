// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "server/options.h"

#include <chrono>
#include <optional>

namespace tank_field {

// The longest timed round: a day, far beyond any game and far from any clock's overflow.
inline constexpr std::chrono::seconds kLongestRound{86400};

// --round-seconds N: timed rounds of N seconds, a whole number from 1 to kLongestRound; kept in
// `length`, which must outlive the parsing.
command_line::Option roundSecondsOption(std::optional<std::chrono::seconds> &length);

} // namespace tank_field
