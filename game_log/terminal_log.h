// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game_log/event_log.h"
#include "server/log_output.h"

#include <ctime>
#include <functional>
#include <optional>

namespace game_log {

// The log as the servers print it: each line after its local time of day as HH:MM:SS.mmm, written
// at once so that a reader on a pipe sees it, and a date line (dateText) before the first line
// and before any line whose local date or UTC offset differs from the last date line's: at
// midnight, and when summer time begins or ends. An event's lines go to the output together, and
// after events that it had to leave out, a line says how many before the next one.
//
// The clock is read with millisecond resolution and never goes back: when the system's clock is
// set back, now() goes on from the latest time given as time passes, ahead of the clock, until the
// clock has caught up, so that the game's time and the log's neither run backwards nor stand
// still while players play. A clock set ahead moves them ahead with it.
class TerminalLog final : public EventLog {
public:
    // Readings of the system's clock, as clock_gettime(CLOCK_REALTIME) gives them, and of the time
    // that has passed, as CLOCK_MONOTONIC does.
    using Clock = std::function<timespec()>;

    // Given a clock and no passing time, the latest time given holds while the clock is behind.
    explicit TerminalLog(server::LogOutput &out, Clock clock = {}, Clock passing = {});

    LogTime now() override;
    void print(LogTime at, std::string_view event) override;

private:
    server::LogOutput *out_;
    Clock passing_;
    Clock clock_;
    std::optional<std::int64_t> latest_;
    // The passing time when latest_ was given.
    std::int64_t latestPassed_ = 0;
    // While the clock is behind: how far the log's time is ahead of the passing time.
    std::optional<std::int64_t> aheadOfPassing_;
    std::optional<LogTime> lastDated_;
};

// Standard output, as the log's output.
server::LogOutput &standardOutput();
// The log on standard output that printEvent() writes to.
TerminalLog &terminalLog();

} // namespace game_log
