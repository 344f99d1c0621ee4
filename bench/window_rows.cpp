// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "loopback_server.h"
#include "rows.h"
#include "tick_plan.h"

#include <QElapsedTimer>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <stdexcept>

using support::LoopbackServer;

namespace bench {

namespace {

using namespace std::chrono_literals;

// One tick a second, so the 30th tick is due 30000 ms after the start.
constexpr double kPeriodMs = 1000;
constexpr double kWorstDeviationAimMs = 5;
constexpr double kDriftAimMs = 10;
// Measured as a percentage of one core.
constexpr double kCpuAimPercent = 0.1;
// What the window's harness writes just before it starts both timers.
constexpr std::string_view kTimersOnLine = "timers on\r\n";

// The period and the drift rows of one timer, from when the server read each tick's line.
std::vector<Row> timerRows(const std::string &period, const std::string &lastTick,
                           const std::vector<double> &arrivalsMs)
{
    // Each period is the gap since the previous arrival, and the first is measured from zero,
    // which is when "timers on" was read. The worst deviation is the largest distance of any
    // period from 1000 ms. arrivalsMs must not be empty.
    std::vector<double> periods;
    double worstDeviation = 0;
    double previous = 0;
    for (const double arrival : arrivalsMs) {
        periods.push_back(arrival - std::exchange(previous, arrival));
        worstDeviation = std::max(worstDeviation, std::abs(periods.back() - kPeriodMs));
    }
    // For example, a 30th arrival at 30004 ms gives +4.00 ms.
    const double drift = arrivalsMs.back() - kRealTicks * kPeriodMs;
    return {{period,
             "median " + fixed(median(periods), 2) + " ms, worst deviation " +
                 fixed(worstDeviation, 2) + " ms",
             fixed(kPeriodMs, 0) + " ms",
             verdict(worstDeviation < kWorstDeviationAimMs,
                     "worst deviation < " + fixed(kWorstDeviationAimMs, 0) + " ms")},
            {lastTick, "drift " + signedFixed(drift, 2) + " ms",
             fixed(kRealTicks * kPeriodMs / 1000, 0) + " s after the start",
             verdict(std::abs(drift) < kDriftAimMs, "drift < " + fixed(kDriftAimMs, 0) + " ms")}};
}

} // namespace

std::vector<Row> windowRows()
{
    LoopbackServer server;
    QProcess window;
    window.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The harness gets the loopback server's port as its only argument.
    window.start(BENCH_WINDOW_TICKS_PATH, {QString::number(server.port())});
    LoopbackServer::Peer peer = server.accept(20s);
    if (!peer.isValid())
        throw std::runtime_error("the window did not connect");

    if (peer.readLine(20s) != kTimersOnLine)
        throw std::runtime_error("the window sent a report before starting its timers");
    // Arrival times are measured from reading the marker, so the marker's own delivery delay forms
    // the zero point.
    QElapsedTimer sinceTimersOn;
    sinceTimersOn.start();
    std::vector<double> driveTicks;
    std::vector<double> flightTicks;
    // Reading goes on until both timers reach 30. Any line not starting with "10" is counted as a
    // flight tick.
    while (driveTicks.size() < kRealTicks || flightTicks.size() < kRealTicks) {
        const std::string line = peer.readLine(10s);
        // A line that lacks its newline is taken as the 10 s limit having passed.
        if (!line.ends_with('\n'))
            throw std::runtime_error("the window sent no line for 10 s");
        // Player "1" then the kind digit: '0' the tank, '1' the shell.
        (line.starts_with("10") ? driveTicks : flightTicks)
            .push_back(milliseconds(sinceTimersOn.nsecsElapsed()));
    }
    // Because the loop keeps reading until the slower timer reaches 30, the faster one can go past
    // 30. Only an exact 30 for each passes.
    if (driveTicks.size() != kRealTicks || flightTicks.size() != kRealTicks)
        throw std::runtime_error("one timer ticked more often than the other");
    // The driven ticks follow; they only need reading.
    while (!peer.read(1 << 16, 60s).empty()) {
    }
    // 60s / 1ms is 60000 ms.
    if (!window.waitForFinished(int(60s / 1ms)) || window.exitCode() != 0)
        throw std::runtime_error("the window's harness failed");
    double cpuSeconds, wallSeconds, early, middle, late;
    // All five figures must parse; fewer means the harness's last output is missing or malformed.
    if (std::sscanf(window.readAllStandardOutput().constData(), kHarnessFigures, &cpuSeconds,
                    &wallSeconds, &early, &middle, &late) != 5)
        throw std::runtime_error("the window's harness did not report its figures");

    const std::string ticks = std::to_string(kRealTicks);
    std::vector<Row> rows = timerRows("drive timer period, " + ticks + " real ticks",
                                      "drive timer " + ticks + "th tick", driveTicks);
    for (Row &row : timerRows("flight timer period, same " + ticks + " s",
                              "flight timer " + ticks + "th tick", flightTicks))
        rows.push_back(std::move(row));

    // For example, 0.012 s over 30.0 s gives 0.040%.
    const double cpuPercent = 100 * cpuSeconds / wallSeconds;
    rows.push_back(
        {"client CPU, user+sys, in the " + ticks + " s of the timer rows",
         fixed(cpuSeconds * 1000, 1) + " ms = " + fixed(cpuPercent, 3) + "% of one core",
         fixed(wallSeconds, 1) + " s of wall time",
         verdict(cpuPercent < kCpuAimPercent, "CPU < " + fixed(kCpuAimPercent, 1) + "%")});
    // The ratio compares the end with the early reading. The verdict compares the end with the
    // middle reading, so memory that fills once early still passes; for example, 40960, 41000 and
    // 41000 KiB give 1.001x, +0 KiB, ok.
    rows.push_back({"client RSS after " + std::to_string(kDrivenTicks) + " ticks vs " +
                        std::to_string(kEarlyDrivenTicks) + " (tick emitted, not timed)",
                    fixed(late / 1024, 2) + " MiB",
                    "after " + std::to_string(kEarlyDrivenTicks) +
                        " ticks: " + fixed(early / 1024, 2) + " MiB",
                    fixed(late / early, 3) + "x; " + signedFixed(late - middle, 0) +
                        " KiB from tick " + std::to_string(kMiddleDrivenTicks) + " to " +
                        std::to_string(kDrivenTicks) + ", " +
                        verdict(late <= middle, "no growth")});
    // The two timers' rows come first, then CPU, then memory.
    return rows;
}

} // namespace bench
