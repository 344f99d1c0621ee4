// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game_log/log_time.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game_log {

enum class LineKind {
    Date,
    Started,
    // Where the server listens, and where tank-field's players join.
    Listening,
    // Where tank-field's page is watched, or why it is not served.
    Page,
    Stopped,
    AcceptFailed,
    // Information only: a connection closed at once, a connection's lines over its budget, and
    // events that the log could not hold; none of these reached the game.
    Refused,
    DroppedLines,
    DroppedEvents,
    NewRound,
    RoundTimeUp,
    RoundOver,
    Connected,
    Line,
    Cut,
    Partial,
    Disconnected,
    Hit,
    // A connection's first report that brought back a player who had left.
    Rejoined,
};

// One line of a tank-server's or tank-field's output, read back. The views point into the text
// that was read.
struct LogLine {
    std::int64_t millisecondOfDay = 0;
    LineKind kind = LineKind::Listening;
    // Everything after the time and its space.
    std::string_view event;

    // Date.
    LocalDate date{};
    std::int32_t utcOffsetSeconds = 0;

    // Started: "tank-server" or "tank-field", tank-field's round length when timed, and how long
    // after leaving a player may come back to their place (0: not at all).
    std::string_view program;
    std::string_view version;
    std::optional<std::chrono::seconds> roundLength;
    std::chrono::seconds rejoinGrace{0};

    // The connection's events: its address:port, and its number among those open from there at
    // once (1 for a line without " #N").
    std::string_view peer;
    unsigned connection = 1;
    // Line, Cut, Partial: the bytes that the connection sent, unquoted.
    std::string bytes;
    // Line, Cut: what the game noted after them, such as " (implausible)", or nothing.
    std::string_view note;
};

// Reads one line of the log (without its LF) into `line`. Returns nullptr, or why the line is not
// one that the servers print. Never throws.
const char *readLogLine(std::string_view text, LogLine &line);
// The same for an event's text, without the time that the line starts with.
const char *readLogEvent(std::string_view event, LogLine &line);

// Whether the line says what the game made of the events before it, which a replay recomputes
// and compares with the log's: a hit, a note on a line, a player back in their place, a round's
// result, or its end by time.
bool isVerdict(const LogLine &line);

// Whether an event text (without its time) is a hit: "PEER "N" hit PEER "M" at X Y".
bool isHitEvent(std::string_view event);

} // namespace game_log
