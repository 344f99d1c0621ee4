// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game_log/log_time.h"

#include <string_view>

namespace game_log {

// Where a server's event lines go, and what time each event has: one reading of the clock per
// event, which every line of the event carries and the game is given, so that a log read back
// holds exactly the times that the game saw.
class EventLog {
public:
    // The time of an event that happens now; never before the time of an earlier one.
    virtual LogTime now() = 0;
    // One line of an event, e.g. "PEER connected", at a time that now() gave.
    virtual void print(LogTime at, std::string_view event) = 0;

protected:
    ~EventLog() = default;
};

} // namespace game_log
