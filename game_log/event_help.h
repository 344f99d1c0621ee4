// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <string>

namespace game_log {

// What the servers' help says of their output: every line of the log and how its texts read, as
// event_text.h writes them. tank-field prints lines of its own beside tank-server's.
std::string tankServerOutputHelp();
std::string tankFieldOutputHelp();

} // namespace game_log
