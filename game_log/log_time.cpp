// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game_log/log_time.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace game_log {

namespace {

std::int64_t localMilliseconds(LogTime time)
{
    // Adds the UTC offset to the UTC milliseconds since 1970 to give local wall-clock
    // milliseconds.
    return time.milliseconds + std::int64_t{time.utcOffsetSeconds} * 1000;
}

// Rounded down, also before 1970.
std::int64_t localDay(LogTime time)
{
    const std::int64_t local = localMilliseconds(time);
    // Integer division truncates toward zero, so a negative remainder steps back one day. For
    // example, local = -1 gives day -1, which is 1969-12-31, instead of 0.
    return local / kMillisecondsPerDay - (local % kMillisecondsPerDay < 0 ? 1 : 0);
}

} // namespace

LocalDate localDate(LogTime time)
{
    // The day count since 1970 is turned into a civil date with std::chrono::sys_days.
    const std::chrono::year_month_day date{std::chrono::sys_days{
        std::chrono::days{static_cast<std::chrono::days::rep>(localDay(time))}}};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

std::int64_t localMillisecondOfDay(LogTime time)
{
    // Because the day is rounded down, the result always lies in [0, one day), including before
    // 1970.
    return localMilliseconds(time) - localDay(time) * kMillisecondsPerDay;
}

LogTime logTimeAt(LocalDate date, std::int32_t utcOffsetSeconds, std::int64_t millisecondOfDay)
{
    const std::chrono::sys_days day{std::chrono::year{date.year} /
                                    static_cast<unsigned>(date.month) /
                                    static_cast<unsigned>(date.day)};
    const std::int64_t local =
        std::int64_t{day.time_since_epoch().count()} * kMillisecondsPerDay + millisecondOfDay;
    // This reverses localMilliseconds. For example, 1970-01-02 at offset +3600 and millisecond 0
    // gives local 86400000 and UTC 82800000.
    return {local - std::int64_t{utcOffsetSeconds} * 1000, utcOffsetSeconds};
}

std::string stampText(LogTime time)
{
    const std::int64_t ms = localMillisecondOfDay(time);
    // Room for what the format could make of any int, which the compiler cannot rule out.
    char text[64];
    // ms is within one day, so the hours run 0 to 23 and every field fills its width.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", static_cast<int>(ms / 3'600'000),
                  static_cast<int>(ms / 60'000 % 60), static_cast<int>(ms / 1000 % 60),
                  static_cast<int>(ms % 1000));
    return text;
}

std::string dateText(LogTime time)
{
    const LocalDate date = localDate(time);
    const int offset = std::abs(time.utcOffsetSeconds);
    char text[64];
    int length = std::snprintf(text, sizeof text, "date %04d-%02d-%02d %c%02d:%02d", date.year,
                               date.month, date.day, time.utcOffsetSeconds < 0 ? '-' : '+',
                               offset / 3600, offset / 60 % 60);
    // Seconds are added only when the offset has them, as ":SS" after "+HH:MM".
    if (offset % 60 != 0) {
        length +=
            std::snprintf(text + length, sizeof text - std::size_t(length), ":%02d", offset % 60);
    }
    return text;
}

} // namespace game_log
