// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "seat_rows.h"

#include "page_seat.h"
#include "page_viewer.h"
#include "server_process.h"
#include "server_run.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <stdexcept>

using support::PageSeat;
using support::PageViewer;
using support::ServerProcess;

namespace bench::scale {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kClients = 100;
constexpr int kSeats = 100;
constexpr std::chrono::seconds kSeconds{20};
constexpr double kSeatCostAim = 1.5;
constexpr double kFirstLineAimMs = 5;
// A seat turns its dial and fires again this often, so that a shell is always in flight, as a
// swarm's player keeps one.
constexpr auto kSeatActsEvery = 5s;
// The probe: start, its first line, a turn after that, the next line, stop; and again.
constexpr auto kProbeRound = 3s;

// tank-field without a window, with the page that the seats play on, for as many players and
// pages as the bench brings from one address.
const QStringList kFieldArguments{
    "--max-players", "100000", "--max-per-address", "100000", "--no-window",
    "--web-port",    "0",      "--max-viewers",     "1000"};

int millisecondOfDayNow()
{
    return QTime::currentTime().msecsSinceStartOfDay();
}

// From an earlier time of day to a later one, across midnight too.
int millisecondsBetween(int earlier, int later)
{
    constexpr int kDay = 86'400'000;
    return ((later - earlier) % kDay + kDay) % kDay;
}

quint16 pagePortOf(ServerProcess &server)
{
    for (const QString &event : server.events())
        if (const std::optional<quint16> port = support::pagePortOf(event))
            return *port;
    throw std::runtime_error("tank-field did not say where it serves the page");
}

// A report of the probe's in the log: the time of day it was printed at, and its line.
struct Report {
    int millisecondOfDay;
    QString line;
};

// The probe's timings: from "start" to the first line, and from a turn to the report that carries
// it, read from the log's time stamps.
struct ProbeTimes {
    std::vector<double> firstLineLateMs;
    std::vector<double> turnToReportMs;
    int turnsMissed = 0;
};

class Probe {
public:
    Probe(ServerProcess &server, quint16 pagePort)
        : server_(server)
        , page_(pagePort)
    {
        if (!page_.waitConnected() || !page_.join("P").contains("seat"))
            throw std::runtime_error("the bench's probe took no seat");
    }

    // One round: start, the first line, a turn, the line with its angle, stop.
    void round(ProbeTimes &times)
    {
        const int pressedAt = millisecondOfDayNow();
        page_.press("start");
        const std::optional<Report> first = nextTankReport();
        if (!first)
            throw std::runtime_error("the probe's start brought no line");
        times.firstLineLateMs.push_back(
            double(millisecondsBetween(pressedAt, first->millisecondOfDay) - 1000));

        // Half a period after the tick, a quarter turn on.
        QTest::qWait(500);
        heading_ = (heading_ + 90) % 360;
        const int turnedAt = millisecondOfDayNow();
        const double radians = heading_ * std::numbers::pi / 180;
        page_.turn(20 * std::sin(radians), -20 * std::cos(radians));
        const std::optional<Report> next = nextTankReport();
        page_.press("stop");
        if (!next || !next->line.endsWith(QString(";%1.0").arg(heading_)))
            ++times.turnsMissed;
        else
            times.turnToReportMs.push_back(
                double(millisecondsBetween(turnedAt, next->millisecondOfDay)));
    }

    QString peer() { return page_.peer(); }
    void close() { page_.socket().close(); }

private:
    // The probe's next tank report in the log, read on from where the last one was found.
    std::optional<Report> nextTankReport()
    {
        static const QRegularExpression stamped(
            R"re(^(\d\d):(\d\d):(\d\d)\.(\d\d\d) (\S+) line "(P0.*)"$)re");
        const QString peer = page_.peer();
        std::optional<Report> found;
        (void)QTest::qWaitFor(
            [&] {
                const QStringList lines = server_.lines();
                for (; !found && scanned_ < lines.size(); ++scanned_) {
                    const QRegularExpressionMatch match = stamped.match(lines[scanned_]);
                    if (!match.hasMatch() || match.captured(5) != peer)
                        continue;
                    const int at =
                        ((match.captured(1).toInt() * 60 + match.captured(2).toInt()) * 60 +
                         match.captured(3).toInt()) *
                            1000 +
                        match.captured(4).toInt();
                    found = Report{at, match.captured(6)};
                }
                return found.has_value();
            },
            3000);
        return found;
    }

    ServerProcess &server_;
    PageSeat page_;
    qsizetype scanned_ = 0;
    int heading_ = 0;
};

// What ran beside the swarm: the seats' peers, so that their lines are told apart, and the
// probe's timings.
struct SeatPlay {
    std::vector<QString> seatPeers;
    ProbeTimes probe;
};

// `seats` seats that drive, turn and fire while the swarm plays, each a page of its own with its
// frames, and the probe.
SeatPlay playSeats(ServerProcess &server, int seats, Clock::time_point start)
{
    SeatPlay play;
    const quint16 pagePort = pagePortOf(server);
    std::vector<std::unique_ptr<PageSeat>> pages;
    for (int seat = 0; seat < seats; ++seat) {
        auto page = std::make_unique<PageSeat>(pagePort);
        if (!page->waitConnected() || !page->join(QString("S%1").arg(seat)).contains("seat"))
            throw std::runtime_error("a seat of the bench was refused");
        page->turn(seat % 7 - 3, -10);
        page->press("start");
        page->press("gun");
        play.seatPeers.push_back(page->peer());
        pages.push_back(std::move(page));
    }
    int acted = 0;
    QTimer act;
    QObject::connect(&act, &QTimer::timeout, [&] {
        ++acted;
        for (std::size_t seat = 0; seat < pages.size(); ++seat) {
            pages[seat]->turn(double((int(seat) + acted) % 9) - 4, -10);
            pages[seat]->press("gun");
        }
    });
    act.start(kSeatActsEvery);

    Probe probe(server, pagePort);
    play.seatPeers.push_back(probe.peer());
    while (Clock::now() + kProbeRound < start + kSeconds) {
        const Clock::time_point roundStart = Clock::now();
        probe.round(play.probe);
        QTest::qWait(int((kProbeRound - (Clock::now() - roundStart)) / 1ms));
    }
    QTest::qWait(int((start + kSeconds - Clock::now()) / 1ms));
    probe.close();
    for (const auto &page : pages)
        page->socket().close();
    QCoreApplication::processEvents();
    return play;
}

// `viewers` pages that only watch while the swarm plays.
void watchOnly(ServerProcess &server, int viewers, Clock::time_point start)
{
    std::vector<std::unique_ptr<PageViewer>> pages;
    for (int viewer = 0; viewer < viewers; ++viewer)
        pages.push_back(
            std::make_unique<PageViewer>(support::pageUrl(pagePortOf(server), "/live", "ws")));
    QTest::qWait(int((start + kSeconds - Clock::now()) / 1ms));
    for (const auto &page : pages)
        page->socket().close();
    QCoreApplication::processEvents();
}

std::string percentOfACore(double share)
{
    return bench::fixed(share * 100, 2) + "% of a core";
}

std::string ms(double value)
{
    return bench::fixed(value, 1) + " ms";
}

} // namespace

std::vector<bench::Row> seatRows()
{
    const ServerRun alone =
        runAgainst(TANK_FIELD_PATH, kClients, kSeconds, nullptr, kFieldArguments);
    const ServerRun doubled =
        runAgainst(TANK_FIELD_PATH, 2 * kClients, kSeconds, nullptr, kFieldArguments);
    // The same 200 players and 100 pages, the pages' players on clients: what a seat costs beyond
    // a client whose player watches the page.
    const ServerRun watched = runAgainst(
        TANK_FIELD_PATH, 2 * kClients, kSeconds, nullptr, kFieldArguments,
        [](ServerProcess &server, Clock::time_point start) { watchOnly(server, kSeats, start); });
    SeatPlay play;
    const ServerRun seated =
        runAgainst(TANK_FIELD_PATH, kClients, kSeconds, nullptr, kFieldArguments,
                   [&](ServerProcess &server, Clock::time_point start) {
                       play = playSeats(server, kSeats, start);
                   });

    qulonglong seatLines = 0;
    for (const QString &peer : play.seatPeers)
        seatLines += seated.linesByPeer.count(peer) ? seated.linesByPeer.at(peer) : 0;
    const qulonglong swarmLines = seated.linesReceived - seatLines;
    const double seatsCost = seated.cpuShare - alone.cpuShare;
    const double clientsCost = doubled.cpuShare - alone.cpuShare;
    const double ratio = seatsCost / clientsCost;
    const std::string prefix =
        std::to_string(kSeats) + " seats beside " + std::to_string(kClients) + " clients: ";
    const ProbeTimes &probe = play.probe;
    const double lateP50 = bench::median(probe.firstLineLateMs);
    const double lateMax = bench::percentile(probe.firstLineLateMs, 1.0);
    return {
        {prefix + "CPU of tank-field", percentOfACore(seated.cpuShare),
         std::to_string(2 * kClients) + " clients: " + percentOfACore(doubled.cpuShare) + ", " +
             std::to_string(kClients) + ": " + percentOfACore(alone.cpuShare),
         ""},
        {prefix + "what the seats cost", percentOfACore(seatsCost),
         std::to_string(kClients) + " more clients: " + percentOfACore(clientsCost),
         bench::ratioVerdict(ratio, kSeatCostAim)},
        {prefix + "the same beside clients whose players watch", percentOfACore(seatsCost),
         std::to_string(kClients) + " more clients and " + std::to_string(kSeats) +
             " pages that watch: " + percentOfACore(watched.cpuShare - alone.cpuShare),
         bench::fixed(seatsCost / (watched.cpuShare - alone.cpuShare), 2) + "x (no aim)"},
        {prefix + "the swarm's lines",
         std::to_string(swarmLines) + " of " + std::to_string(seated.linesSent) + " sent", "",
         swarmLines == seated.linesSent ? "ok (aim: every line)" : "FAILED: lines lost"},
        {prefix + "the seats' lines",
         std::to_string(seatLines) + ", " + std::to_string(seated.implausible) + " implausible",
         "about 2 a second per seat",
         seated.implausible == 0 ? "ok (aim: none implausible)" : "FAILED: implausible lines"},
        {"a seat's start to its first line, beyond 1000 ms", "median " + ms(lateP50),
         "at most " + ms(lateMax) + ", " + std::to_string(probe.firstLineLateMs.size()) + " starts",
         bench::verdict(lateMax <= kFirstLineAimMs, "within " + ms(kFirstLineAimMs))},
        {"a seat's turn to the report with its angle",
         "median " + ms(bench::median(probe.turnToReportMs)),
         std::to_string(probe.turnsMissed) + " of " +
             std::to_string(probe.turnToReportMs.size() + std::size_t(probe.turnsMissed)) +
             " turns missed",
         bench::verdict(probe.turnsMissed == 0, "the next report, within a tick")},
    };
}

} // namespace bench::scale
