// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// make bench-scale: tank-swarm against tank-server, tank-field and the floor of serving as many
// sockets, each on a loopback port of its own choice, and the replay of a long game; one table of
// what each took.
#include "machine.h"
#include "private_display.h"
#include "repaint_watcher.h"
#include "replay_rows.h"
#include "server_run.h"
#include "table.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using support::PrivateDisplay;

namespace {

using bench::scale::ServerRun;

constexpr int kClientCounts[] = {100, 1000};
constexpr std::chrono::seconds kSeconds{30};

// The aims, set for 1000 clients; the smaller run is held to the same.
constexpr double kServerCpuAim = 2.0; // times the floor's
constexpr double kFieldCpuAim = 0.25; // of one core
constexpr double kMemoryAimMiB = 150;
constexpr double kRepaintsAim = 30; // a second
constexpr std::chrono::milliseconds kGapAim{200};

std::string percentOfACore(double share)
{
    return bench::fixed(share * 100, 1) + "% of a core";
}

std::string mib(double value)
{
    return bench::fixed(value, 1) + " MiB";
}

std::string milliseconds(std::chrono::milliseconds time)
{
    return std::to_string(time.count()) + " ms";
}

std::string atMost(bool met, const std::string &aim)
{
    return std::string(met ? "ok" : "over the aim") + " (aim <= " + aim + ")";
}

std::string linesText(const ServerRun &run)
{
    return std::to_string(run.linesReceived) + " of " + std::to_string(run.linesSent) + " sent";
}

std::string linesVerdict(const ServerRun &run)
{
    if (run.linesReceived == run.linesSent)
        return "ok (aim: every line)";
    const long long lost = static_cast<long long>(run.linesSent - run.linesReceived);
    return "FAILED: " + std::to_string(lost) + " lines lost";
}

// The rows of one server beside the floor's. Its CPU is held to a multiple of the floor's, or,
// with a window to paint, to a share of one core.
std::vector<bench::Row> serverRows(int clients, const std::string &name, const ServerRun &run,
                                   const ServerRun &floor)
{
    const std::string prefix = std::to_string(clients) + " clients, " + name + ": ";
    const bool paints = run.repaintsPerSecond.has_value();
    std::vector<bench::Row> rows{
        {prefix + "lines received", linesText(run), "floor: " + linesText(floor),
         linesVerdict(run)},
        {prefix + "CPU", percentOfACore(run.cpuShare), "floor: " + percentOfACore(floor.cpuShare),
         paints ? atMost(run.cpuShare <= kFieldCpuAim, percentOfACore(kFieldCpuAim))
                : bench::ratioVerdict(run.cpuShare / floor.cpuShare, kServerCpuAim)},
        {prefix + "peak RSS", mib(run.peakMiB), "floor: " + mib(floor.peakMiB),
         atMost(run.peakMiB <= kMemoryAimMiB, mib(kMemoryAimMiB))},
    };
    if (paints) {
        rows.push_back({prefix + "repaints", bench::fixed(*run.repaintsPerSecond, 1) + " a second",
                        "floor: no window",
                        atMost(*run.repaintsPerSecond <= kRepaintsAim,
                               bench::fixed(kRepaintsAim, 0) + " a second")});
        rows.push_back({prefix + "longest gap between repaints", milliseconds(*run.longestGap),
                        "floor: no window",
                        atMost(*run.longestGap <= kGapAim, milliseconds(kGapAim))});
    }
    return rows;
}

void note(const std::string &what)
{
    std::fprintf(stderr, "tank-bench-scale: %s\n", what.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    try {
        // tank-field's window runs on it.
        const PrivateDisplay display;
        const std::string loadAtStart = bench::loadAverage();
        const QString date = QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd hh:mm 'UTC'");

        std::vector<bench::Row> rows;
        for (const int clients : kClientCounts) {
            note(std::to_string(clients) + " clients for " + std::to_string(kSeconds.count()) +
                 " s against each server");
            const ServerRun floor =
                bench::scale::runAgainst(BENCH_SCALE_FLOOR_PATH, clients, kSeconds, nullptr);
            const ServerRun server =
                bench::scale::runAgainst(TANK_SERVER_PATH, clients, kSeconds, nullptr);
            for (const bench::Row &row : serverRows(clients, "tank-server", server, floor))
                rows.push_back(row);
            bench::scale::RepaintWatcher repaints;
            const ServerRun field =
                bench::scale::runAgainst(TANK_FIELD_PATH, clients, kSeconds, &repaints);
            for (const bench::Row &row : serverRows(clients, "tank-field", field, floor))
                rows.push_back(row);
        }
        note("the replay of a one-hour game of 100 players");
        for (const bench::Row &row : bench::scale::replayRows())
            rows.push_back(row);

        std::printf("\nThe servers at scale, %s, %d cores (%s), load average %s at the start\n\n",
                    date.toStdString().c_str(), QThread::idealThreadCount(),
                    bench::processorModel().c_str(), loadAtStart.c_str());
        bench::printTable(rows);
        std::printf(
            "\nEach run: tank-swarm for %lld s against the server, both on this machine, over\n"
            "loopback. Floor: one poll() loop that reads and discards the same traffic. CPU: the\n"
            "server's user and system time over the time the swarm played. Repaints: the X\n"
            "Damage events of tank-field's window on the bench's own Xvfb, from %lld s after\n"
            "the start to %lld s before the end. Replay: a generated log of tank-field, loaded\n"
            "as tank-field --replay loads it; a seek is timed until the window has drawn the\n"
            "field of that moment, at 20 moments picked at random.\n",
            static_cast<long long>(kSeconds.count()),
            static_cast<long long>(bench::scale::kSteadyFrom.count()),
            static_cast<long long>(bench::scale::kSteadyUntilEnd.count()));
    } catch (const std::exception &error) {
        note(error.what());
        return 1;
    }
    return 0;
}
