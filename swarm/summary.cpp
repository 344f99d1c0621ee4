// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "swarm/summary.h"

#include <cstdio>
#include <numeric>

namespace swarm {

namespace {

// Sums the counts of all reasons; an empty map gives 0.
std::uint64_t total(const std::map<std::string, std::uint64_t> &byReason)
{
    return std::accumulate(byReason.begin(), byReason.end(), std::uint64_t{0},
                           [](std::uint64_t sum, const auto &entry) { return sum + entry.second; });
}

std::string microseconds(std::chrono::nanoseconds time)
{
    char text[32];
    // One decimal of microseconds: 12345 ns prints as "12.3 us".
    std::snprintf(text, sizeof text, "%.1f us", static_cast<double>(time.count()) / 1000);
    return text;
}

} // namespace

std::uint64_t Summary::failedCount() const
{
    return total(failed);
}

std::uint64_t Summary::lostCount() const
{
    return total(lost);
}

bool Summary::allWell(std::uint32_t clients) const
{
    // Failed connections show here as made falling short of clients; lost ones and lines still
    // waiting at the end also spoil the run.
    return made == clients && lostCount() == 0 && unfinished == 0;
}

std::string summaryText(const Summary &summary)
{
    const auto number = [](std::uint64_t value) { return std::to_string(value); };
    std::string text;
    // The lines come in the order that the help text's summary lists them.
    text += "connections made: " + number(summary.made) +
            ", failed: " + number(summary.failedCount()) +
            ", lost: " + number(summary.lostCount()) + '\n';
    text += "lines sent: " + number(summary.linesSent) +
            ", not taken at once: " + number(summary.notTakenAtOnce) +
            ", unfinished at the end: " + number(summary.unfinished) + '\n';
    const SendTimes &times = summary.sendTimes;
    text += "send time: median " + microseconds(times.percentile(0.5)) + ", p99 " +
            microseconds(times.percentile(0.99)) + ", max " + microseconds(times.longest()) + '\n';
    // The limit is printed in whole milliseconds, from the same constant that runTick compares
    // against.
    text += "ticks run: " + number(summary.ticksRun) + ", late by more than " +
            number(kLateAfter.count()) + " ms: " + number(summary.ticksLate) +
            ", missed: " + number(summary.ticksMissed) + '\n';
    // One line per reason, in the map's order of the reason texts; no line at all when nothing
    // failed or was lost.
    for (const auto &[reason, count] : summary.failed)
        text += "failed: " + number(count) + ' ' + reason + '\n';
    for (const auto &[reason, count] : summary.lost)
        text += "lost: " + number(count) + ' ' + reason + '\n';
    return text;
}

} // namespace swarm
