// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game_log/event_text.h"
#include "server/options.h"

#include <chrono>
#include <optional>

namespace tank_field {

// --round-seconds N: timed rounds of N seconds, a whole number from 1 to game_log::kLongestRound;
// kept in `length`, which must outlive the parsing.
command_line::Option roundSecondsOption(std::optional<std::chrono::seconds> &length);

} // namespace tank_field
