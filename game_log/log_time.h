// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <cstdint>
#include <string>

namespace game_log {

// The time of one event, as the servers print it and as the game is given it: milliseconds since
// 1970-01-01 00:00 UTC, and the local time's offset from UTC then. A log line shows the local
// time of day; its date and offset come from the date lines (dateText), so that a log read back
// gives every line exactly the time that the game saw.
struct LogTime {
    std::int64_t milliseconds;
    std::int32_t utcOffsetSeconds;

    bool operator==(const LogTime &) const = default;
};

struct LocalDate {
    int year;
    int month;
    int day;

    bool operator==(const LocalDate &) const = default;
};

inline constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

LocalDate localDate(LogTime time);
// From 0 to kMillisecondsPerDay - 1.
std::int64_t localMillisecondOfDay(LogTime time);

// The inverse of the two above: the time whose local date, at that offset, is `date` and whose
// local time of day is `millisecondOfDay`.
LogTime logTimeAt(LocalDate date, std::int32_t utcOffsetSeconds, std::int64_t millisecondOfDay);

// What every line starts with: the local time of day, HH:MM:SS.mmm.
std::string stampText(LogTime time);
// "date YYYY-MM-DD +HH:MM", the offset with its seconds where it has any (+HH:MM:SS).
std::string dateText(LogTime time);

} // namespace game_log
