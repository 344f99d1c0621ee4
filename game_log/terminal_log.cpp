// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game_log/terminal_log.h"

#include "game_log/event_text.h"

#include <algorithm>
#include <unistd.h>

namespace game_log {

namespace {

timespec systemTime()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

timespec passingTime()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

timespec noTimePassing()
{
    return {};
}

std::int64_t millisecondsOf(timespec reading)
{
    return std::int64_t{reading.tv_sec} * 1000 + std::int64_t{reading.tv_nsec} / 1'000'000;
}

std::int32_t utcOffsetAt(std::int64_t milliseconds)
{
    // Rounds toward negative infinity for times before 1970, e.g. -1500 ms falls in second -2, not
    // -1.
    const std::int64_t seconds = milliseconds / 1000 - (milliseconds % 1000 < 0 ? 1 : 0);
    const std::time_t when = static_cast<std::time_t>(seconds);
    tm local{};
    localtime_r(&when, &local);
    // tm_gmtoff is the local offset east of UTC at that moment, with any daylight saving included.
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

bool sameDate(LogTime a, LogTime b)
{
    // The offsets must match too, so a change of offset prints a new date line even on the same
    // date.
    return a.utcOffsetSeconds == b.utcOffsetSeconds && localDate(a) == localDate(b);
}

} // namespace

TerminalLog::TerminalLog(server::LogOutput &out, Clock clock, Clock passing)
    : out_(&out)
    , passing_(passing ? std::move(passing) : Clock(clock ? noTimePassing : passingTime))
    , clock_(clock ? std::move(clock) : Clock(systemTime))
{
}

LogTime TerminalLog::now()
{
    std::int64_t milliseconds = millisecondsOf(clock_());
    const std::int64_t passed = millisecondsOf(passing_());
    // When the wall clock falls below the latest time given, the monotonic clock takes over, going
    // on from the latest time by what has passed since. Once the wall clock catches up, it is used
    // again. Example: latest 10:00:00.000, clock set back an hour, 2 s later gives 10:00:02.000.
    if (aheadOfPassing_) {
        if (milliseconds >= passed + *aheadOfPassing_)
            aheadOfPassing_.reset();
        else
            milliseconds = passed + *aheadOfPassing_;
    } else if (latest_ && milliseconds < *latest_) {
        // On from the latest time by what has passed since it was given.
        aheadOfPassing_ = *latest_ - latestPassed_;
        milliseconds = passed + *aheadOfPassing_;
    }
    if (latest_)
        milliseconds = std::max(milliseconds, *latest_);
    latest_ = milliseconds;
    latestPassed_ = passed;
    return {milliseconds, utcOffsetAt(milliseconds)};
}

void TerminalLog::print(LogTime at, std::string_view event)
{
    const std::string stamp = stampText(at);
    const auto addLine = [&stamp](std::string &text, std::string_view line) {
        text += stamp;
        text += ' ';
        text += line;
        text += '\n';
    };
    std::string text;
    // A date line comes first when none has been printed yet or when the date or offset has
    // changed.
    const bool dated = lastDated_ && sameDate(*lastDated_, at);
    if (!dated)
        addLine(text, dateText(at));
    const std::uint64_t dropped = out_->dropped();
    if (dropped > 0)
        addLine(text, droppedEventsText(dropped));
    addLine(text, event);
    // If the output refuses the text, neither lastDated_ nor the drop count changes, so the next
    // line repeats the date line and the drop note.
    if (!out_->add(text))
        return;
    if (!dated)
        lastDated_ = at;
    if (dropped > 0)
        out_->clearDropped();
}

server::LogOutput &standardOutput()
{
    // A function-local static is built on first use, and that first use is thread-safe.
    static server::LogOutput output(STDOUT_FILENO);
    return output;
}

TerminalLog &terminalLog()
{
    static TerminalLog log(standardOutput());
    return log;
}

} // namespace game_log
