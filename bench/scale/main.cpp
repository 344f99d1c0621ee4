// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// make bench-scale: tank-swarm against tank-server, tank-field and the floor of serving as many
// sockets, each on a loopback port of its own choice, the live page's viewers and the replay of a
// long game; one table of what each took.
#include "machine.h"
#include "page_watch.h"
#include "private_display.h"
#include "repaint_watcher.h"
#include "replay_rows.h"
#include "server_process.h"
#include "server_run.h"
#include "table.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using support::PrivateDisplay;
using support::ServerProcess;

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

// The live page: players (the swarm's and the bench's probe) and viewers that read every frame,
// with tank-field serving without a window, so that what the page costs shows alone.
constexpr int kPagePlayerCounts[] = {10, 100};
constexpr int kViewers = 50;
constexpr std::chrono::seconds kPageSeconds{20};
constexpr std::chrono::milliseconds kLatencyAim{100};
constexpr double kBytesAim = 10'000; // per viewer and second, at 100 players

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

struct PageRun {
    ServerRun field;
    bench::scale::PageWatch page;
};

quint16 pagePortOf(ServerProcess &server)
{
    for (const QString &event : server.events())
        if (const std::optional<quint16> port = support::pagePortOf(event))
            return *port;
    throw std::runtime_error("tank-field did not say where it serves the page");
}

// tank-field without a window, `players` players on it (the swarm's and the probe) and `viewers`
// viewers of its page.
PageRun runWatched(int players, int viewers)
{
    PageRun run;
    run.field = bench::scale::runAgainst(
        TANK_FIELD_PATH, players - 1, kPageSeconds, nullptr, {"--no-window", "--web-port", "0"},
        [&](ServerProcess &server, std::chrono::steady_clock::time_point start) {
            run.page = bench::scale::watchPage(server.port(), pagePortOf(server), viewers, start,
                                               kPageSeconds);
        });
    return run;
}

std::chrono::microseconds percentile(std::vector<std::chrono::microseconds> values, double share)
{
    if (values.empty())
        throw std::runtime_error("no frame of the probe's reached a viewer");
    const auto at = values.begin() + std::ptrdiff_t(share * double(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

std::string kBps(double bytes)
{
    return bench::fixed(bytes / 1000, 2) + " kB/s";
}

std::string ms(std::chrono::microseconds time)
{
    return bench::fixed(double(time.count()) / 1000, 1) + " ms";
}

std::vector<bench::Row> pageRows(const std::vector<PageRun> &watched, const ServerRun &unwatched)
{
    std::vector<bench::Row> rows;
    for (std::size_t i = 0; i < watched.size(); ++i) {
        const PageRun &run = watched[i];
        const std::string prefix = std::to_string(kPagePlayerCounts[i]) + " players, " +
                                   std::to_string(kViewers) + " viewers: ";
        const auto p99 = percentile(run.page.latencies, 0.99);
        rows.push_back({prefix + "report to the viewers' frame, p99", ms(p99),
                        "median " + ms(percentile(run.page.latencies, 0.5)) + ", " +
                            std::to_string(run.page.latencies.size()) + " frames",
                        atMost(p99 <= kLatencyAim, milliseconds(kLatencyAim))});
        rows.push_back({prefix + "page bytes per viewer", kBps(run.page.bytesPerViewerPerSecond),
                        "",
                        atMost(run.page.bytesPerViewerPerSecond <= kBytesAim, kBps(kBytesAim))});
    }
    const ServerRun &busiest = watched.back().field;
    rows.push_back({std::to_string(kPagePlayerCounts[std::size(kPagePlayerCounts) - 1]) +
                        " players, tank-field without a window: CPU with " +
                        std::to_string(kViewers) + " viewers",
                    percentOfACore(busiest.cpuShare),
                    "no viewers: " + percentOfACore(unwatched.cpuShare),
                    bench::fixed(busiest.cpuShare / unwatched.cpuShare, 2) + "x (no aim)"});
    return rows;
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
            const ServerRun field = bench::scale::runAgainst(TANK_FIELD_PATH, clients, kSeconds,
                                                             &repaints, {"--no-web"});
            for (const bench::Row &row : serverRows(clients, "tank-field", field, floor))
                rows.push_back(row);
        }
        note("the replay of a one-hour game of 100 players");
        for (const bench::Row &row : bench::scale::replayRows())
            rows.push_back(row);

        std::vector<PageRun> watched;
        for (const int players : kPagePlayerCounts) {
            note(std::to_string(players) + " players and " + std::to_string(kViewers) +
                 " viewers of the page for " + std::to_string(kPageSeconds.count()) + " s");
            watched.push_back(runWatched(players, kViewers));
        }
        note("the same without viewers");
        const ServerRun unwatched =
            runWatched(kPagePlayerCounts[std::size(kPagePlayerCounts) - 1], 0).field;
        for (const bench::Row &row : pageRows(watched, unwatched))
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
            "field of that moment, at 20 moments picked at random.\n"
            "The page: tank-field without a window, for %lld s, its players tank-swarm's and the\n"
            "bench's probe, which moves its tank five times a second; its viewers are WebSocket\n"
            "clients in the bench that read every frame. Report to frame: from the probe's line,\n"
            "sent over loopback, to the frame with its move at each viewer. Bytes: the frames\n"
            "with their WebSocket framing, over the same steady part of the run.\n",
            static_cast<long long>(kSeconds.count()),
            static_cast<long long>(bench::scale::kSteadyFrom.count()),
            static_cast<long long>(bench::scale::kSteadyUntilEnd.count()),
            static_cast<long long>(kPageSeconds.count()));
    } catch (const std::exception &error) {
        note(error.what());
        return 1;
    }
    return 0;
}
