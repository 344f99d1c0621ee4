// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// make bench-scale: tank-swarm with 10 to 3000 clients against tank-server, tank-field, the floor
// of serving as many sockets, a poll() loop and the floor of drawing the game, each on a loopback
// port of its own choice, the live page's viewers and the replay of a long game; one table of
// what each took, and a plot of the CPU per server.
#include "descriptors/open_files_limit.h"
#include "machine.h"
#include "page_watch.h"
#include "private_display.h"
#include "repaint_watcher.h"
#include "replay_rows.h"
#include "seat_rows.h"
#include "server_process.h"
#include "server_run.h"
#include "table.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using support::PrivateDisplay;
using support::ServerProcess;

namespace {

using bench::scale::ServerRun;

// Each count is run against every server in turn; the first and last also bound the
// memory-per-client rows.
constexpr int kClientCounts[] = {10, 100, 1000, 3000};
constexpr std::chrono::seconds kSeconds{20};

// The aims. tank-server's CPU is held to a multiple of the floor's from 1000 clients on, where
// the floor's is large enough to compare with; tank-field's CPU and memory to multiples of the
// draw floor's at 100 and 1000 clients, and its repaints at 1000.
constexpr int kAimsFrom = 1000;
// Judged by ratioVerdict only for tank-server from kAimsFrom clients up; below that the ratio is
// shown with no aim.
constexpr double kServerCpuAim = 2.0; // times the floor's
constexpr int kFieldAimsAt[] = {100, 1000};
constexpr double kFieldCpuAim = 1.5;    // times the draw floor's
constexpr double kFieldMemoryAim = 1.3; // times the draw floor's
// Checked only at exactly kAimsFrom clients, unlike the CPU aim, which holds from there up.
constexpr double kMemoryAimMiB = 150;   // tank-server's, at 1000 clients
constexpr int kRepaintAimsAt = 1000;
// Compared with >= only when the run has kRepaintAimsAt clients; other counts get "no aim".
constexpr double kFewestRepaints = 27; // a second
// Applied to the longest gap only at kRepaintAimsAt clients.
constexpr std::chrono::milliseconds kGapAim{100};

// Every client of the swarm comes from 127.0.0.1: the game servers' limits are lifted.
const QStringList kLimitsLifted{"--max-players", "100000", "--max-per-address", "100000"};

// Servers are told apart by address (&server == &kTankServer, map keys of const Server *), so the
// constants below must be passed by pointer or reference, never copied; paints chooses
// paintingRows and a RepaintWatcher for the run.
struct Server {
    std::string name;
    QString path;
    QStringList arguments;
    bool paints;
};

// Its run at each client count is the one the serving rows and the draw floor's CPU are compared
// with.
const Server kFloor{"floor (epoll)", BENCH_SCALE_FLOOR_PATH, {}, false};
const Server kPollLoop{"poll() loop", BENCH_SCALE_POLL_LOOP_PATH, {}, false};
const Server kTankServer{"tank-server", TANK_SERVER_PATH, kLimitsLifted, false};
const Server kDrawFloor{"draw floor", BENCH_SCALE_DRAW_FLOOR_PATH, {}, true};
// tank-field without its page, which the page's own rows measure.
const Server kTankField{"tank-field", TANK_FIELD_PATH, kLimitsLifted + QStringList{"--no-web"},
                        true};

// The live page: players (the swarm's and the bench's probe) and viewers that read every frame,
// with tank-field serving without a window, so that what the page costs shows alone.
constexpr int kPagePlayerCounts[] = {10, 100};
// Also sizes the viewer limit: 8 * 50 = 400 viewers allowed per address.
constexpr int kViewers = 50;
// Every viewer comes from 127.0.0.1, and one address may have an eighth of the page's viewers.
const QStringList kViewersLifted{"--max-viewers", QString::number(8 * kViewers)};
constexpr std::chrono::seconds kPageSeconds{20};
constexpr std::chrono::milliseconds kLatencyAim{100};
// Checked in pageRows for every player count of kPagePlayerCounts, each against the same bytes per
// viewer and second.
constexpr double kBytesAim = 10'000; // per viewer and second, at 100 players

std::string percentOfACore(double share)
{
    // share is a fraction of one core: 0.25 becomes 25.0 with one decimal, while 0.004 takes two
    // decimals, 0.40, so small shares do not collapse to 0.0.
    return bench::fixed(share * 100, share < 0.01 ? 2 : 1) + "% of a core";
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
    // atMost(true, "150.0 MiB") gives "ok (aim <= 150.0 MiB)"; atLeast does the same with ">=" and
    // "under the aim".
    return std::string(met ? "ok" : "over the aim") + " (aim <= " + aim + ")";
}

std::string atLeast(bool met, const std::string &aim)
{
    return std::string(met ? "ok" : "under the aim") + " (aim >= " + aim + ")";
}

std::string linesText(const ServerRun &run)
{
    return std::to_string(run.linesReceived) + " of " + std::to_string(run.linesSent) + " sent";
}

std::string linesVerdict(const ServerRun &run)
{
    // Any gap counts as loss: 990 received of 1000 sent gives "FAILED: 10 lines lost".
    if (run.linesReceived == run.linesSent)
        return "ok (aim: every line)";
    const long long lost = static_cast<long long>(run.linesSent - run.linesReceived);
    return "FAILED: " + std::to_string(lost) + " lines lost";
}

bool aimsAt(int clients)
{
    // True only for 100 and 1000 clients, the counts where tank-field's CPU and memory are judged.
    return std::find(std::begin(kFieldAimsAt), std::end(kFieldAimsAt), clients) !=
           std::end(kFieldAimsAt);
}

std::string timesThe(double ratio, const std::string &floor)
{
    // A floor that took less CPU time than the clock counts gives no ratio.
    if (!std::isfinite(ratio))
        return "the " + floor + " too small to compare";
    return bench::fixed(ratio, 2) + "x the " + floor;
}

// A server that does not paint, beside the floor of serving as many sockets.
std::vector<bench::Row> servingRows(int clients, const Server &server, const ServerRun &run,
                                    const ServerRun &floor)
{
    const std::string prefix = std::to_string(clients) + " clients, " + server.name + ": ";
    // The floor's own rows come through here with run and floor bound to the same map entry, so
    // comparing addresses leaves its comparison and verdict columns empty.
    const bool isFloor = &run == &floor;
    const std::string versus = isFloor ? "" : "floor: ";
    // Computed for the floor too, as 1 or NaN, but only used for the other servers.
    const double ratio = run.cpuShare / floor.cpuShare;
    return {
        {prefix + "lines received", linesText(run), isFloor ? "" : versus + linesText(floor),
         linesVerdict(run)},
        {prefix + "CPU", percentOfACore(run.cpuShare),
         isFloor ? "" : versus + percentOfACore(floor.cpuShare),
         isFloor ? ""
         : &server == &kTankServer && clients >= kAimsFrom
             ? bench::ratioVerdict(ratio, kServerCpuAim)
             : timesThe(ratio, "floor")},
        {prefix + "peak RSS", mib(run.peakMiB), isFloor ? "" : versus + mib(floor.peakMiB),
         &server == &kTankServer && clients == kAimsFrom
             ? atMost(run.peakMiB <= kMemoryAimMiB, mib(kMemoryAimMiB))
             : ""},
    };
}

std::string repaintsText(double perSecond)
{
    return bench::fixed(perSecond, 1) + " a second";
}

// The refresh's pacing allows some 30 frames a second; the scoreboard's own repaints, twice a
// second at most, count beside them.
std::string repaintsVerdict(int clients, double perSecond)
{
    // At any count other than kRepaintAimsAt the rate is shown without a verdict.
    if (clients != kRepaintAimsAt)
        return "no aim";
    return atLeast(perSecond >= kFewestRepaints, repaintsText(kFewestRepaints));
}

// The draw floor's rows, beside the epoll floor's lines; tank-field's, beside the draw floor's.
std::vector<bench::Row> paintingRows(int clients, const Server &server, const ServerRun &run,
                                     const ServerRun &floor, const ServerRun &drawFloor)
{
    const std::string prefix = std::to_string(clients) + " clients, " + server.name + ": ";
    // The draw floor compares its CPU and lines with the epoll floor only; its repaint fields are
    // dereferenced without a check, since main gives every painting server's run a RepaintWatcher.
    if (&run == &drawFloor)
        return {
            {prefix + "lines received", linesText(run), "floor: " + linesText(floor),
             linesVerdict(run)},
            {prefix + "CPU", percentOfACore(run.cpuShare),
             "floor: " + percentOfACore(floor.cpuShare),
             timesThe(run.cpuShare / floor.cpuShare, "floor")},
            {prefix + "peak RSS", mib(run.peakMiB), "", ""},
            {prefix + "repaints", repaintsText(*run.repaintsPerSecond), "", ""},
            {prefix + "longest gap between repaints", milliseconds(*run.longestGap), "", ""},
        };
    const std::string versus = "draw floor: ";
    const bool aimed = aimsAt(clients);
    // Aimed at 100 and 1000 clients: at 1000 a draw floor of 10% and tank-field of 14% give 1.4,
    // judged against 1.5.
    const double cpu = run.cpuShare / drawFloor.cpuShare;
    const double memory = run.peakMiB / drawFloor.peakMiB;
    return {
        {prefix + "lines received", linesText(run), "floor: " + linesText(floor),
         linesVerdict(run)},
        {prefix + "CPU", percentOfACore(run.cpuShare), versus + percentOfACore(drawFloor.cpuShare),
         aimed ? bench::ratioVerdict(cpu, kFieldCpuAim) : timesThe(cpu, "draw floor")},
        {prefix + "peak RSS", mib(run.peakMiB), versus + mib(drawFloor.peakMiB),
         aimed ? bench::ratioVerdict(memory, kFieldMemoryAim) : timesThe(memory, "draw floor")},
        {prefix + "repaints", repaintsText(*run.repaintsPerSecond),
         versus + repaintsText(*drawFloor.repaintsPerSecond),
         bench::fixed(*run.repaintsPerSecond / *drawFloor.repaintsPerSecond, 2) + "x, " +
             repaintsVerdict(clients, *run.repaintsPerSecond)},
        {prefix + "longest gap between repaints", milliseconds(*run.longestGap),
         versus + milliseconds(*drawFloor.longestGap),
         bench::fixed(double(run.longestGap->count()) / double(drawFloor.longestGap->count()), 2) +
             "x, " +
             (clients == kRepaintAimsAt ? atMost(*run.longestGap <= kGapAim, milliseconds(kGapAim))
                                        : std::string("no aim"))},
    };
}

void note(const std::string &what)
{
    std::fprintf(stderr, "tank-bench-scale: %s\n", what.c_str());
}

// CPU per server against the clients, drawn by gnuplot into `png`.
void plot(const std::vector<const Server *> &servers,
          const std::map<int, std::map<const Server *, ServerRun>> &runs, const QString &png)
{
    // Both axes are logarithmic; the x range 7 to 4500 leaves room around 10 and 3000 clients.
    QString script = QString("set terminal pngcairo size 800,500 font 'DejaVu Sans,10'\n"
                             "set output '%1'\n"
                             "set title 'CPU of each server under tank-swarm, 2 lines a second "
                             "per client'\n"
                             "set xlabel 'clients'\nset ylabel '% of one core'\n"
                             "set logscale xy\nset grid\nset key top left\n"
                             "set xrange [7:4500]\nset xtics (10, 100, 1000, 3000)\n")
                         .arg(png);
    // Each "'-'" clause reads its points inline, up to a line "e", in the clause's order, so the
    // data blocks are appended in the same server order as the clauses.
    QStringList plots;
    QString data;
    for (const Server *server : servers) {
        plots << QString("'-' using 1:2 with linespoints lw 2 title '%1'")
                     .arg(QString::fromStdString(server->name));
        // A share too small to measure has no place on a logarithmic scale.
        for (const auto &[clients, byServer] : runs)
            if (const double percent = byServer.at(server).cpuShare * 100; percent > 0)
                data += QString("%1 %2\n").arg(clients).arg(percent);
        // Ends the server's block even when it has no points, which keeps later blocks paired with
        // their clauses.
        data += "e\n";
    }
    script += "plot " + plots.join(", ") + "\n" + data;
    QProcess gnuplot;
    // gnuplot is taken from PATH and the script fed on stdin; closing the write channel lets it
    // finish.
    gnuplot.start("gnuplot", {});
    gnuplot.write(script.toUtf8());
    gnuplot.closeWriteChannel();
    // A gnuplot that does not start, runs past 30 s or exits non-zero is only noted: the table is
    // already printed and main still returns 0.
    if (!gnuplot.waitForFinished(30000) || gnuplot.exitCode() != 0)
        note("gnuplot could not draw the plot: " + gnuplot.readAllStandardError().toStdString());
    else
        note("the plot is in " + png.toStdString());
}

struct PageRun {
    ServerRun field;
    bench::scale::PageWatch page;
};

quint16 pagePortOf(ServerProcess &server)
{
    // tank-field is started with --web-port 0, so the page's port is known only from the first
    // event it printed that names it.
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
    // players - 1 swarm clients, the probe being the last player; the callback fills run.page
    // through the reference capture with the game port, the page port and the run's start, while
    // runAgainst's own result becomes run.field.
    run.field = bench::scale::runAgainst(
        TANK_FIELD_PATH, players - 1, kPageSeconds, nullptr,
        kLimitsLifted + kViewersLifted + QStringList{"--no-window", "--web-port", "0"},
        [&](ServerProcess &server, std::chrono::steady_clock::time_point start) {
            run.page = bench::scale::watchPage(server.port(), pagePortOf(server), viewers, start,
                                               kPageSeconds);
        });
    return run;
}

std::chrono::microseconds percentile(std::vector<std::chrono::microseconds> values, double share)
{
    // Throws rather than returning a value, which ends the bench through main's catch.
    if (values.empty())
        throw std::runtime_error("no frame of the probe's reached a viewer");
    // The index is share * (n - 1) truncated: with 1000 latencies, 0.99 picks index 989 and 0.5
    // picks 499; nth_element works on this by-value copy, leaving the caller's vector unchanged.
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
        // watched[i] belongs to kPagePlayerCounts[i], since main pushes one run per count in that
        // order.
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
    // The last watched run has the largest player count, the same count main runs without viewers,
    // so the two CPU shares compare like with like.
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
    // Needed before the QProcess instances here and in the runs, and for applicationDirPath() at
    // the end.
    QCoreApplication application(argc, argv);
    try {
        // tank-field's window runs on it.
        const PrivateDisplay display;
        // The servers and the swarm raise their own; the bench's children start from this one.
        descriptors::raiseOpenFilesLimit();
        // Read before the first run, so it shows the machine as the bench found it.
        const std::string loadAtStart = bench::loadAverage();
        const QString date = QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd hh:mm 'UTC'");

        // Row order follows this list; the floors' results are only read after all five servers
        // have run at a count, so their place in it does not matter.
        const std::vector<const Server *> servers{&kFloor, &kPollLoop, &kTankServer, &kDrawFloor,
                                                  &kTankField};
        std::map<int, std::map<const Server *, ServerRun>> runs;
        std::vector<bench::Row> rows;
        for (const int clients : kClientCounts) {
            note(std::to_string(clients) + " clients for " + std::to_string(kSeconds.count()) +
                 " s against each server");
            for (const Server *server : servers) {
                // A fresh watcher for each painting run only; the others get nullptr and no
                // repaint fields.
                std::optional<bench::scale::RepaintWatcher> repaints;
                if (server->paints)
                    repaints.emplace();
                runs[clients][server] =
                    bench::scale::runAgainst(server->path, clients, kSeconds,
                                             repaints ? &*repaints : nullptr, server->arguments);
            }
            // References into std::map stay valid as later counts insert entries.
            const ServerRun &floor = runs[clients][&kFloor];
            const ServerRun &drawFloor = runs[clients][&kDrawFloor];
            for (const Server *server : servers)
                for (const bench::Row &row :
                     server->paints
                         ? paintingRows(clients, *server, runs[clients][server], floor, drawFloor)
                         : servingRows(clients, *server, runs[clients][server], floor))
                    rows.push_back(row);
        }
        // What one more client costs, between the smallest and the largest run.
        const int fewest = kClientCounts[0];
        // std::end(...)[-1] is the last element, 3000.
        const int most = std::end(kClientCounts)[-1];
        for (const Server *server : {&kTankServer, &kDrawFloor, &kTankField}) {
            // From 40 MiB at 10 clients to 100 MiB at 3000, (100 - 40) * 1024 / 2990 gives about
            // 20.5 KiB per client.
            const double perClientKiB =
                (runs[most][server].peakMiB - runs[fewest][server].peakMiB) * 1024 /
                (most - fewest);
            rows.push_back(
                {"memory per client, " + server->name, bench::fixed(perClientKiB, 1) + " KiB",
                 "peak RSS, " + std::to_string(fewest) + " to " + std::to_string(most) + " clients",
                 ""});
        }
        note("the replay of a one-hour game of 100 players");
        for (const bench::Row &row : bench::scale::replayRows())
            rows.push_back(row);

        // Filled in the order of kPagePlayerCounts, which pageRows relies on to label each run.
        std::vector<PageRun> watched;
        for (const int players : kPagePlayerCounts) {
            note(std::to_string(players) + " players and " + std::to_string(kViewers) +
                 " viewers of the page for " + std::to_string(kPageSeconds.count()) + " s");
            watched.push_back(runWatched(players, kViewers));
        }
        note("the same without viewers");
        // Same player count as the last watched run, with no viewers: the baseline for the page's
        // CPU row.
        const ServerRun unwatched =
            runWatched(kPagePlayerCounts[std::size(kPagePlayerCounts) - 1], 0).field;
        for (const bench::Row &row : pageRows(watched, unwatched))
            rows.push_back(row);
        note("100 browsers' seats beside 100 clients, and the same without them, for " +
             std::to_string(kPageSeconds.count()) + " s each");
        for (const bench::Row &row : bench::scale::seatRows())
            rows.push_back(row);

        // The date and load average were taken before any run; the table and its notes follow on
        // stdout.
        std::printf("\nThe servers at scale, %s, %d cores (%s), load average %s at the start\n\n",
                    date.toStdString().c_str(), QThread::idealThreadCount(),
                    bench::processorModel().c_str(), loadAtStart.c_str());
        bench::printTable(rows);
        // The steady window of the repaint counts comes from kSteadyFrom and kSteadyUntilEnd,
        // given here in whole seconds.
        std::printf(
            "\nEach run: tank-swarm for %lld s against the server, both on this machine, over\n"
            "loopback. Floor: one epoll loop that reads and discards the same traffic; the\n"
            "poll() loop does the same with poll(). Draw floor: the floor's loop in a plain Qt\n"
            "window that draws every tank, shell and player number in one paint pass at most 30\n"
            "times a second, each copied from a picture made once for its colour and angle at\n"
            "the view's scale, its field as high as tank-field's. CPU: the server's user and\n"
            "system time over the time the swarm played. Repaints: the X Damage events of the\n"
            "window on the bench's own Xvfb, from %lld s after the start to %lld s before the\n"
            "end. Replay:\n"
            "a generated log of tank-field, loaded as tank-field --replay loads it; a seek is\n"
            "timed until the window has drawn the field of that moment, at 20 moments picked at\n"
            "random.\n"
            "The page: tank-field without a window, for %lld s, its players tank-swarm's and the\n"
            "bench's probe, which moves its tank five times a second; its viewers are WebSocket\n"
            "clients in the bench that read every frame. Report to frame: from the probe's line,\n"
            "sent over loopback, to the frame with its move at each viewer. Bytes: the frames\n"
            "with their WebSocket framing, over the same steady part of the run.\n"
            "Seats: tank-field without a window, 100 of tank-swarm's clients, and 100 pages of\n"
            "the bench that each take a seat on the page's WebSocket, drive, turn and fire; the\n"
            "seats' cost is tank-field's CPU beyond that of the 100 clients alone, beside what "
            "100\n"
            "more clients cost. The probe seat's times are the log's stamps of the lines, from\n"
            "the message that the bench sent: \"start\", whose first line is due 1000 ms later,\n"
            "and a turn half a period before the next tick.\n",
            static_cast<long long>(kSeconds.count()),
            static_cast<long long>(bench::scale::kSteadyFrom.count()),
            static_cast<long long>(bench::scale::kSteadyUntilEnd.count()),
            static_cast<long long>(kPageSeconds.count()));
        // Flushed so the table is out before gnuplot runs and its notes reach stderr.
        std::fflush(stdout);
        // The PNG is written beside the bench's executable.
        plot(servers, runs, QCoreApplication::applicationDirPath() + "/bench-scale.png");
    } catch (const std::exception &error) {
        // Any exception, from a run or a missing probe frame, is reported and ends the bench with
        // status 1; the table built so far is not printed.
        note(error.what());
        return 1;
    }
    return 0;
}
