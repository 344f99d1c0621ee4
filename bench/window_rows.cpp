// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window_rows.h"

#include "child_process.h"
#include "loopback_server.h"
#include "stats.h"

#include <chrono>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kTicks = 30;
constexpr double kPeriodMs = 1000;
constexpr double kWorstDeviationAimMs = 5;
constexpr double kDriftAimMs = 10;
constexpr double kCpuAimPercent = 0.1;
// What the window's harness writes just before it starts both timers.
constexpr std::string_view kTimersOnLine = "timers on\r\n";

struct Line {
    std::string text;
    Clock::time_point arrival;
};

// The next line from the peer, stamped when its last byte arrives.
Line nextLine(LoopbackServer::Peer &peer)
{
    Line line;
    while (line.text.empty() || line.text.back() != '\n') {
        const std::string byte = peer.read(1, 10s);
        if (byte.empty())
            throw std::runtime_error("the window sent no line for 10 s");
        line.text += byte;
    }
    line.arrival = Clock::now();
    return line;
}

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

std::string signedFixed(double value, int decimals)
{
    std::string text = value >= 0 ? "+" : "";
    text += fixed(value, decimals);
    return text;
}

struct TimerLabels {
    std::string period;
    std::string thirtiethTick;
};

std::vector<Row> timerRows(const TimerLabels &labels, Clock::time_point start,
                           const std::vector<Clock::time_point> &ticks)
{
    std::vector<double> periods;
    double worstDeviation = 0;
    Clock::time_point previous = start;
    for (const Clock::time_point tick : ticks) {
        periods.push_back(milliseconds(tick - previous));
        worstDeviation = std::max(worstDeviation, std::abs(periods.back() - kPeriodMs));
        previous = tick;
    }
    const double drift = milliseconds(ticks.back() - start) - kTicks * kPeriodMs;
    return {{labels.period,
             "median " + fixed(median(periods), 2) + " ms, worst deviation " +
                 fixed(worstDeviation, 2) + " ms",
             "1000 ms",
             worstDeviation < kWorstDeviationAimMs ? "ok (aim: worst deviation < 5 ms)"
                                                   : "over the aim (worst deviation < 5 ms)"},
            {labels.thirtiethTick, "drift " + signedFixed(drift, 2) + " ms", "30 s after the start",
             std::abs(drift) < kDriftAimMs ? "ok (aim: drift < 10 ms)"
                                           : "over the aim (drift < 10 ms)"}};
}

std::map<std::string, double> parseFigures(const std::string &output)
{
    std::map<std::string, double> figures;
    std::istringstream lines(output);
    std::string name;
    double value;
    while (lines >> name >> value)
        figures[name] = value;
    return figures;
}

double figure(const std::map<std::string, double> &figures, const std::string &name)
{
    const auto found = figures.find(name);
    if (found == figures.end())
        throw std::runtime_error("the window's harness did not report " + name);
    return found->second;
}

} // namespace

WindowRows windowRows()
{
    LoopbackServer server;
    ChildProcess window({WINDOW_TICKS_PATH, std::to_string(server.port())},
                        ChildProcess::Output::Capture);
    LoopbackServer::Peer peer = server.accept(20s);
    if (!peer.isValid())
        throw std::runtime_error("the window did not connect");

    const Line timersOn = nextLine(peer);
    if (timersOn.text != kTimersOnLine)
        throw std::runtime_error("the window sent a report before starting its timers");
    std::vector<Clock::time_point> driveTicks;
    std::vector<Clock::time_point> flightTicks;
    while (driveTicks.size() < kTicks || flightTicks.size() < kTicks) {
        const Line line = nextLine(peer);
        // Player "1" then the kind digit: '0' the tank, '1' the shell.
        (line.text.starts_with("10") ? driveTicks : flightTicks).push_back(line.arrival);
    }
    if (driveTicks.size() != kTicks || flightTicks.size() != kTicks)
        throw std::runtime_error("one timer ticked more often than the other");
    // The driven ticks follow; they only need reading.
    while (!peer.read(1 << 16, 60s).empty()) {
    }
    const std::string output = window.readOutput();
    if (!window.succeeded())
        throw std::runtime_error("the window's harness failed");
    const auto figures = parseFigures(output);

    WindowRows rows;
    rows.ticks = timerRows({"3a drive timer period, 30 real ticks", "3b drive timer 30th tick"},
                           timersOn.arrival, driveTicks);
    const std::vector<Row> flight =
        timerRows({"3c flight timer period, same 30 s", "3d flight timer 30th tick"},
                  timersOn.arrival, flightTicks);
    rows.ticks.insert(rows.ticks.end(), flight.begin(), flight.end());

    const double cpuSeconds = figure(figures, "cpu_seconds");
    const double wallSeconds = figure(figures, "wall_seconds");
    const double cpuPercent = 100 * cpuSeconds / wallSeconds;
    rows.idle.push_back(
        {"5a client CPU, user+sys, in the 30 s of rows 3",
         fixed(cpuSeconds * 1000, 1) + " ms = " + fixed(cpuPercent, 3) + "% of one core",
         fixed(wallSeconds, 1) + " s of wall time",
         std::string(cpuPercent < kCpuAimPercent ? "ok" : "over the aim") + " (aim < 0.1%)"});
    const double after10 = figure(figures, "rss_after_10_kib");
    const double after500 = figure(figures, "rss_after_500_kib");
    const double after1000 = figure(figures, "rss_after_1000_kib");
    const double lateGrowth = after1000 - after500;
    rows.idle.push_back({"5b RSS after 1000 ticks vs 10 (tick emitted, not timed)",
                         fixed(after1000 / 1024, 2) + " MiB",
                         "after 10 ticks: " + fixed(after10 / 1024, 2) + " MiB",
                         fixed(after1000 / after10, 3) + "x; " + signedFixed(lateGrowth, 0) +
                             " KiB from tick 500 to 1000, " + (lateGrowth <= 0 ? "ok" : "grows") +
                             " (aim: no growth)"});
    return rows;
}

} // namespace bench
