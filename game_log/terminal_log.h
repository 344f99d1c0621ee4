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
// set back, now() holds the latest time given until the clock has passed it again, so that the
// game's time and the log's stand still rather than run backwards.
class TerminalLog final : public EventLog {
public:
    // Readings of the system's clock, as clock_gettime(CLOCK_REALTIME) gives them.
    using Clock = std::function<timespec()>;

    explicit TerminalLog(server::LogOutput &out, Clock clock = {});

    LogTime now() override;
    void print(LogTime at, std::string_view event) override;

private:
    server::LogOutput *out_;
    Clock clock_;
    std::optional<std::int64_t> latest_;
    std::optional<LogTime> lastDated_;
};

// Standard output, as the log's output.
server::LogOutput &standardOutput();
// The log on standard output that printEvent() writes to.
TerminalLog &terminalLog();

} // namespace game_log
