// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/report_budget.h"
#include "game_fixture.h"
#include "game_log/event_text.h"
#include "referee/game_keeper.h"
#include "swarm/simulated_client.h"
#include "swarm/swarm_player.h"
#include "swarm/tick_wheel.h"
#include "written_log.h"

#include <QtTest>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using game::ReportBudget;
using support::GameFixture;
using support::WrittenLog;
using swarm::SimulatedClient;

using namespace std::chrono_literals;

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

// Only reports that a real client can send move a tank or score: every line of a client's is
// taken, whatever its player does, and lines that no client can send change nothing.
class PlausibilityTest : public QObject {
    Q_OBJECT

private slots:
    void everyLineOfAClientIsTaken_data();
    void everyLineOfAClientIsTaken();
    void everyLineOfASwarmIsTaken();
    void aSwarmIsJudgedFairlyThroughStallsAndClockJumps_data();
    void aSwarmIsJudgedFairlyThroughStallsAndClockJumps();
    void lineNoClientCanSendChangesNothing_data();
    void lineNoClientCanSendChangesNothing();
    void snipeFromAFarTankScoresNothing();
    void oneShellLineSentAgainAndAgainScoresOnce();
    void cheatGainsNothing_data();
    void cheatGainsNothing();
    void shellShowsAndScoresFromWhereItsTankWasSeen_data();
    void shellShowsAndScoresFromWhereItsTankWasSeen();
};

void PlausibilityTest::everyLineOfAClientIsTaken_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<double>("heading");
    QTest::addColumn<QChar>("separator");
    // What the player does, in order: d a drive tick, t a flight tick, f "gun", h=A the dial
    // turned to heading A, +S S seconds passing (1 when S is left out). Between [ and ] a stall
    // holds the lines back, and they all come at the ], in the order sent; a tick written -d or
    // -t sends a line that is lost on the way.
    QTest::addColumn<QString>("play");

    const QPointF start(48, 256);
    QTest::newRow("drives, stops a while and drives on")
        << start << 0.0 << QChar('.') << "d + d +5 d + d";
    QTest::newRow("turns the dial between ticks")
        << start << 0.0 << QChar('.') << "d + h=37.5 d + h=300.2 d + h=0.04 d + h=359.97 d";
    // The report rounds the angle to 276.5; along that the shell's step ends 0.104 px from where
    // it reports it.
    QTest::newRow("a heading between the tenths that the report shows")
        << QPointF(230.8, 257.7) << 276.54 << QChar('.') << "d + f + t";
    QTest::newRow("fires, and the tank steps before the shell's first tick")
        << start << 90.0 << QChar('.') << "d + f +0.5 d +0.5 t +0.5 d +0.5 t";
    QTest::newRow("fires, and a late drive tick comes just before the next")
        << start << 45.0 << QChar('.') << "d + f +0.1 d +0.8 d +0.1 t + t";
    QTest::newRow("fires again while the shell flies")
        << start << 0.0 << QChar('.') << "f + t + t f + t + h=200 f t + t";
    QTest::newRow("a flight past the window's edge, then another")
        << QPointF(300, 100) << 90.0 << QChar('.') << "f + t + t + t +3 f + t";
    QTest::newRow("fires from where its tank stood on an earlier connection")
        << QPointF(150, 60) << 180.0 << QChar('.') << "f + t + t + d + d";
    QTest::newRow("a stalled loop: ticks of both kinds come at once")
        << start << 0.0 << QChar('.') << "f + t +0.9 t t d d +0.1 d";
    QTest::newRow("left of the field")
        << QPointF(20, 100) << 270.0 << QChar('.') << "d + d + d + f + t + t";
    QTest::newRow("a decimal comma") << start << 123.4 << QChar(',') << "d + d + f + t + t";
    // From 1e5 on a report keeps whole units; from 1e6 on six significant digits.
    QTest::newRow("far out, in whole units")
        << QPointF(150000, 250000) << 33.3 << QChar('.') << "d + d + f + t + t + d";
    QTest::newRow("beyond a million")
        << QPointF(2.5e6, -3.7e6) << 123.4 << QChar('.') << "d + d + f + t + t";
    // Where the floats are 16 apart, a step of 10 moves by 0 or 16.
    QTest::newRow("so far out that the floats round the steps")
        << QPointF(2e8, 1e8) << 45.0 << QChar('.') << "d + d + f + t + t";
    // The server or the network stood still while each timer went on; the server takes 20 lines
    // at once and drops the rest.
    const auto ticks = [](int seconds, const QString &each) {
        return QString(" + " + each).repeated(seconds);
    };
    QTest::newRow("a stall of 3 s")
        << start << 90.0 << QChar('.') << "d + f t [" + ticks(3, "d t") + " ] + d t + t d + d";
    QTest::newRow("a stall of 10 s, the dial turned in it")
        << start << 0.0 << QChar('.')
        << "f d [" + ticks(4, "t d") + " h=120" + ticks(6, "t d") + " ] + t d + d";
    QTest::newRow("a stall of 10 s while firing again")
        << start << 45.0 << QChar('.') << "f d [" + ticks(10, "f t d") + " ] + t d + f t d";
    QTest::newRow("a stall of 30 s, its last lines lost")
        << start << 45.0 << QChar('.')
        << "f d [" + ticks(10, "t d") + ticks(20, "-t -d") + " ] + t d + d t + h=200 d";
    QTest::newRow("a stall of 30 s while the dial turns, its last lines lost")
        << start << 0.0 << QChar('.')
        << "f d [" + ticks(10, "t d") + ticks(10, "h=40 -t -d + h=300 -d") + " ] + d + f t d";
    QTest::newRow("a lost shell line ends nothing")
        << start << 0.0 << QChar('.') << "d + f + -t + t + t d";
    QTest::newRow("the first line of a new flight lost")
        << start << 0.0 << QChar('.') << "d + f t + f -t + t + t";
}

void PlausibilityTest::everyLineOfAClientIsTaken()
{
    QFETCH(QPointF, start);
    QFETCH(double, heading);
    QFETCH(QChar, separator);
    QFETCH(QString, play);

    GameFixture game;
    game.open(1);
    SimulatedClient client(u"7", {float(start.x()), float(start.y())}, heading);
    client.setDecimalSeparator(separator.unicode());
    double seconds = 0;
    int lines = 0;
    std::optional<std::vector<std::string>> held;
    const auto take = [&](const std::string &line) {
        const game::LineOutcome outcome = game.send(1, line, seconds);
        QVERIFY2(outcome.isReport && outcome.plausible, line.c_str());
        ++lines;
    };
    for (const QString &action : play.split(' ')) {
        if (action.startsWith('+')) {
            seconds += action.size() == 1 ? 1.0 : action.mid(1).toDouble();
        } else if (action.startsWith("h=")) {
            client.turnTo(action.mid(2).toDouble());
        } else if (action == "f") {
            client.fire();
        } else if (action == "[") {
            held.emplace();
        } else if (action == "]") {
            const std::vector<std::string> lines = std::move(*held);
            held.reset();
            for (const std::string &line : lines)
                take(line);
        } else {
            const QString tick = action.back();
            // The flight timer stops with the flight.
            if (tick == "t" && !client.isShellFlying())
                continue;
            const std::string line = tick == "d" ? client.drive() : client.flightTick();
            if (action.startsWith('-'))
                continue;
            if (held)
                held->push_back(line);
            else
                take(line);
        }
    }
    const game::ScoreLine score = *game.scoreLine(1, seconds);
    QCOMPARE(score.linesReceived, std::uint64_t(lines));
    QCOMPARE(score.implausible, 0u);
}

// tank-swarm's players, at its timing: each turns its dial now and then, always has a shell in
// flight and fires again now and then while one flies.
void PlausibilityTest::everyLineOfASwarmIsTaken()
{
    constexpr std::uint32_t kClients = 12;
    GameFixture game;
    std::vector<swarm::SwarmPlayer> players;
    for (std::uint32_t client = 0; client < kClients; ++client) {
        const std::string number = std::to_string(client + 1);
        players.emplace_back(std::u16string(number.begin(), number.end()), u'.', 1, client);
        game.open(client);
    }
    swarm::TickWheel wheel(kClients, game.start);
    for (int tick = 0; tick < 2 * 120 * int(kClients); ++tick) {
        const swarm::TickWheel::Tick due = wheel.take();
        swarm::SwarmPlayer &player = players[due.client];
        const std::string line =
            due.timer == swarm::Timer::Drive ? player.driveTick() : player.flightTick();
        const game::LineOutcome outcome = game.state.lineReceived(due.client, line, false, due.due);
        QVERIFY2(outcome.plausible, line.c_str());
    }
}

void PlausibilityTest::aSwarmIsJudgedFairlyThroughStallsAndClockJumps_data()
{
    // The game's length, when its lines stall (they all come at the stall's end), when the
    // system's clock jumps and by how much, all from the start.
    QTest::addColumn<int>("seconds");
    QTest::addColumn<double>("stallAt");
    QTest::addColumn<double>("stallFor");
    QTest::addColumn<double>("jumpAt");
    QTest::addColumn<qint64>("jumpBy");

    constexpr qint64 kYear = 365LL * 86'400'000;
    QTest::newRow("a stall of 3 s") << 70 << 20.3 << 3.0 << 0.0 << qint64(0);
    QTest::newRow("a stall of 10 s") << 70 << 20.3 << 10.0 << 0.0 << qint64(0);
    QTest::newRow("the clock set back 60 s") << 70 << 0.0 << 0.0 << 30.3 << qint64(-60'000);
    // After a round that ends in the jump, the next runs from the last end the jump passed.
    QTest::newRow("the clock set a year ahead") << 50 << 0.0 << 0.0 << 30.3 << kYear;
}

// tank-swarm's players in rounds of 60 s, their lines given to tank-field's keeper as the server
// reads them and logged at its clock's readings: each round ends once, with its result, and every
// line is a real client's.
void PlausibilityTest::aSwarmIsJudgedFairlyThroughStallsAndClockJumps()
{
    QFETCH(int, seconds);
    QFETCH(double, stallAt);
    QFETCH(double, stallFor);
    QFETCH(double, jumpAt);
    QFETCH(qint64, jumpBy);
    using Clock = swarm::TickWheel::Clock;
    const auto since = [](double at) {
        return Clock::time_point() +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(at));
    };

    WrittenLog written;
    const auto setClocks = [&](Clock::time_point at) {
        written.passed =
            std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
        written.reading = WrittenLog::kMorning + written.passed +
                          (jumpBy != 0 && at >= since(jumpAt) ? jumpBy : 0);
    };
    setClocks(since(0));
    referee::GameKeeper keeper(written.log(), 60s, 60s);
    keeper.printStart();
    constexpr std::uint32_t kPlayers = 8;
    const auto peerOf = [](std::uint32_t client) {
        return "127.0.0.1:" + std::to_string(40000 + client);
    };
    std::vector<swarm::SwarmPlayer> players;
    for (std::uint32_t client = 0; client < kPlayers; ++client) {
        const std::string number = std::to_string(client + 1);
        players.emplace_back(std::u16string(number.begin(), number.end()), u'.', 1, client);
        keeper.clientConnected(client + 1, peerOf(client), -1);
    }
    struct Held {
        std::uint32_t client;
        std::string line;
    };
    std::vector<Held> held;
    const Clock::time_point stallEnds = since(stallAt + stallFor);
    const auto deliver = [&](const Held &line) {
        keeper.lineReceived(line.client + 1, peerOf(line.client), {line.line, false});
    };
    swarm::TickWheel wheel(kPlayers, since(0) + swarm::kTickPeriod);
    while (wheel.nextDue() < since(seconds)) {
        const swarm::TickWheel::Tick tick = wheel.take();
        swarm::SwarmPlayer &player = players[tick.client];
        const Held line{tick.client, tick.timer == swarm::Timer::Drive ? player.driveTick()
                                                                       : player.flightTick()};
        if (tick.due >= since(stallAt) && tick.due < stallEnds) {
            held.push_back(line);
            continue;
        }
        if (!held.empty()) {
            setClocks(stallEnds);
            for (const Held &late : std::exchange(held, {}))
                deliver(late);
        }
        setClocks(tick.due);
        deliver(line);
    }
    setClocks(since(seconds));
    keeper.printStopped(game_log::stoppedText(SIGTERM));

    const QString log = QString::fromStdString(written.text());
    QCOMPARE(log.count(" (implausible)"), 0);
    QCOMPARE(log.count(" (not a report)"), 0);
    QCOMPARE(log.count(" round over: "), 1);
    QCOMPARE(log.count(" new round (time is up)"), 1);
    QVERIFY(log.count(" hit ") > 0);
}

void PlausibilityTest::lineNoClientCanSendChangesNothing_data()
{
    // Sent a second apart unless `together`; the last one is the line that no client can send.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("together");

    QTest::newRow("a tank that jumps")
        << QStringList{"1048.0 246.0;0.0", "1048.0 200.0;0.0"} << false;
    QTest::newRow("a tank that steps across its angle")
        << QStringList{"1048.0 246.0;0.0", "1058.0 246.0;0.0"} << false;
    QTest::newRow("a tank that reports without moving")
        << QStringList{"1048.0 246.0;0.0", "1048.0 246.0;0.0"} << false;
    QTest::newRow("a tank step just beyond the rounding")
        << QStringList{"1048.0 246.0;0.0", "1048.0 235.8;0.0"} << false;
    QTest::newRow("a shell far from its tank")
        << QStringList{"1048.0 246.0;0.0", "11300.0 100.0;0.0"} << false;
    QTest::newRow("a shell two steps from its tank")
        << QStringList{"1048.0 246.0;0.0", "1148.0 186.0;0.0"} << false;
    QTest::newRow("a flight that turns")
        << QStringList{"1048.0 246.0;0.0", "1148.0 216.0;0.0", "1148.0 186.0;0.1"} << false;
    // Player 1's tank at 148, or player 10's shell at 48: a step from neither.
    QTest::newRow("neither reading a step")
        << QStringList{"1048.0 246.0;0.0", "10148.0 100.0;0.0"} << false;
    QTest::newRow("a fourth tank report at once")
        << QStringList{"1048.0 246.0;0.0", "1048.0 236.0;0.0", "1048.0 226.0;0.0",
                       "1048.0 216.0;0.0"}
        << true;
    QTest::newRow("an angle below 0")
        << QStringList{"1048.0 246.0;0.0", "1048.0 236.0;-0.1"} << false;
    QTest::newRow("an angle above 360")
        << QStringList{"1048.0 246.0;0.0", "1048.0 236.0;360.1"} << false;
    // A float good to 500 degrees there: any step within 60 px of a straight one.
    QTest::newRow("an angle that is no heading")
        << QStringList{"1048.0 246.0;0.0", "1148.0 216.0;1.0007E7"} << false;
    QTest::newRow("a fourth shell report at once")
        << QStringList{"1148.0 226.0;0.0", "1148.0 196.0;0.0", "1148.0 166.0;0.0",
                       "1148.0 136.0;0.0"}
        << true;
}

void PlausibilityTest::lineNoClientCanSendChangesNothing()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, together);

    GameFixture game;
    game.open(1);
    const QString last = lines.takeLast();
    double seconds = 0;
    for (const QString &line : lines) {
        seconds += together ? 0 : 1;
        QVERIFY(game.send(1, utf8(line), seconds).plausible);
    }
    const game::TankView tankBefore = *game.tank(1, seconds);
    const std::vector<game::ShellView> shellsBefore = game.state.shells(game.at(seconds));

    seconds += together ? 0 : 1;
    const game::LineOutcome outcome = game.send(1, utf8(last), seconds);

    QVERIFY(outcome.isReport);
    QVERIFY(!outcome.plausible);
    const game::TankView tank = *game.tank(1, seconds);
    QCOMPARE(tank.playerNumber, tankBefore.playerNumber);
    QCOMPARE(tank.pose.topLeft.x, tankBefore.pose.topLeft.x);
    QCOMPARE(tank.pose.topLeft.y, tankBefore.pose.topLeft.y);
    const std::vector<game::ShellView> shells = game.state.shells(game.at(seconds));
    QCOMPARE(shells.size(), shellsBefore.size());
    if (!shells.empty())
        QCOMPARE(shells[0].pose.topLeft.y, shellsBefore[0].pose.topLeft.y);
    const game::ScoreLine score = *game.scoreLine(1, seconds);
    QCOMPARE(score.implausible, 1u);
    QCOMPARE(score.linesNotReports, 0u);
    QCOMPARE(score.linesReceived, std::uint64_t(lines.size() + 1));
}

// Shell lines that would sweep through a target, from a player whose tank drives far away.
void PlausibilityTest::snipeFromAFarTankScoresNothing()
{
    GameFixture game;
    game.open(1);
    game.open(2);
    game.send(2, "20200.0 100.0;0.0");
    SimulatedClient far(u"1", {48, 410}, 90);
    game.send(1, far.drive());
    for (int shot = 0; shot < 50; ++shot) {
        QVERIFY(game.send(1, far.drive(), 3.5 + shot).plausible);
        QVERIFY(!game.send(1, "11200.0 120.0;0.0", 4 + shot).plausible);
    }
    QCOMPARE(game.scoreLine(1, 60)->points, 0u);
    QCOMPARE(game.scoreLine(1, 60)->implausible, 50u);
    QCOMPARE(game.scoreLine(2, 60)->hitsTaken, 0u);
}

// From the shooter's tank: the first line hits, and the same line again has the shell where it
// was.
void PlausibilityTest::oneShellLineSentAgainAndAgainScoresOnce()
{
    GameFixture game;
    game.open(1);
    game.open(2);
    game.send(2, "20200.0 100.0;0.0");
    game.send(1, "10200.0 150.0;0.0");
    for (int burst = 0; burst < 20; ++burst)
        for (int line = 0; line < 20; ++line)
            game.send(1, "11200.0 120.0;0.0", 4 + burst);
    QCOMPARE(game.scoreLine(1, 30)->points, 1u);
    QCOMPARE(game.scoreLine(2, 30)->hitsTaken, 1u);
}

namespace {

struct Played {
    // How many of each connection's lines were taken as a real client's reports.
    std::map<game::ConnectionId, int> taken;
    // When the last event came.
    double seconds = 0;
};

// Plays `events` on `game`, in order: "+S" S seconds pass; "N open" connection N opens, from
// 127.0.0.1 or "N open from ADDRESS"; "N close"; "N: TEXT" N sends the line TEXT.
Played play(GameFixture &game, const QStringList &events)
{
    Played played;
    std::map<game::ConnectionId, int> &taken = played.taken;
    double &seconds = played.seconds;
    for (const QString &event : events) {
        if (event.startsWith('+')) {
            seconds += event.mid(1).toDouble();
            continue;
        }
        const qsizetype space = event.indexOf(' ');
        const QString what = event.mid(space + 1);
        if (event.at(space - 1) == ':') {
            const auto id = game::ConnectionId(event.left(space - 1).toULongLong());
            taken[id] += game.send(id, what.toStdString(), seconds).plausible;
            continue;
        }
        const auto id = game::ConnectionId(event.left(space).toULongLong());
        if (what == "close")
            game.close(id, seconds);
        else if (what.startsWith("open from "))
            game.open(id, seconds, what.mid(10).toStdString() + ":" + std::to_string(41000 + id));
        else
            game.open(id, seconds);
    }
    return played;
}

// The hits that the player numbered `number` took, over all connections.
std::uint64_t hitsTakenBy(const GameFixture &game, const std::string &number, double seconds)
{
    std::uint64_t hits = 0;
    for (const game::ScoreLine &line : game.state.scoreboard(game.at(seconds)))
        if (line.playerNumber == number)
            hits += line.hitsTaken;
    return hits;
}

} // namespace

// Player 2's tank stands at (200, 100), in the way of a shell fired upward from (200, 150).
void PlausibilityTest::cheatGainsNothing_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("hitsTaken");
    // The most reports of connection 1 that are taken; -1 for no bound.
    QTest::addColumn<int>("mostTaken");

    const QStringList target{"2 open", "2: 20200.0 100.0;0.0"};
    const QStringList shooter{"1 open", "1: 10200.0 150.0;0.0"};
    const QString shot = "11200.0 120.0;0.0";
    QTest::newRow("a shell from anywhere, on fresh connections")
        << target + QStringList{"+4",         "3 open", "3: " + shot, "+0.5",      "4 open",
                                "4: " + shot, "+0.5",   "5 open",     "5: " + shot}
        << 0 << -1;
    QTest::newRow("a target that connects again to be spawn-protected again")
        << target + shooter +
               QStringList{"+2", "2 close", "3 open", "3: 20200.0 100.0;0.0", "+2", "1: " + shot}
        << 1 << -1;
    QTest::newRow("a shell whose angle is no heading")
        << target + QStringList{"1 open", "1: 10160.0 150.0;0.0", "+4", "1: 11205.0 112.0;1.0007E7"}
        << 0 << 1;
    // Lines that read in one way only, each the tank's shell again. The connection is 4 s old when
    // they begin: its shell lines may have been held back since.
    QStringList flood = target + QStringList{"1 open", "1: 70222.5 150.0;0.0", "+4"};
    constexpr int kFloodSeconds = 60;
    for (int line = 0; line < 20 * kFloodSeconds; ++line)
        flood << "1: 71222.5 120.0;0.0"
              << "+0.05";
    QTest::newRow("a shell line every 0.05 s")
        << flood << 1 << 1 + ReportBudget::kBurst + 4 + kFloodSeconds + 1;
}

void PlausibilityTest::cheatGainsNothing()
{
    QFETCH(QStringList, events);
    QFETCH(int, hitsTaken);
    QFETCH(int, mostTaken);

    GameFixture game(std::nullopt, 60s);
    const Played played = play(game, events);
    QCOMPARE(hitsTakenBy(game, "2", played.seconds), std::uint64_t(hitsTaken));
    if (mostTaken >= 0)
        QVERIFY2(played.taken.at(1) <= mostTaken, qPrintable(QString::number(played.taken.at(1))));
}

// Player 2's tank stands at (40, 200), in the way of a shell fired upward from the start spot
// (48, 256) or from (40, 250).
void PlausibilityTest::shellShowsAndScoresFromWhereItsTankWasSeen_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("scores");

    const QStringList target{"2 open", "2: 2040.0 200.0;0.0", "+4"};
    const QString fromTheStart = "1148.0 226.0;0.0";
    const QString fromElsewhere = "1140.0 220.0;0.0";
    QTest::newRow("a client's first shot, from the start")
        << target + QStringList{"1 open", "1: " + fromTheStart} << true;
    // As from a client that drove on an earlier connection, to a server that has restarted since.
    QTest::newRow("a first shot from elsewhere")
        << target + QStringList{"1 open", "1: " + fromElsewhere} << false;
    QTest::newRow("a first shot from elsewhere, and again from there")
        << target + QStringList{"1 open", "1: " + fromElsewhere, "+1", "1: 1140.0 190.0;0.0",
                                "+1",     "1: " + fromElsewhere}
        << false;
    QTest::newRow("from its tank")
        << target + QStringList{"1 open", "1: 1040.0 250.0;0.0", "+1", "1: " + fromElsewhere}
        << true;
    QTest::newRow("from where its tank was seen before it left")
        << target + QStringList{"1 open", "1: 1040.0 250.0;0.0", "+1", "1 close",
                                "3 open", "3: " + fromElsewhere}
        << true;
    QTest::newRow("from elsewhere after it came back")
        << target + QStringList{"1 open", "1: 10100.0 250.0;0.0", "+1", "1 close",
                                "3 open", "3: " + fromElsewhere}
        << false;
    QTest::newRow("from where its tank was seen, back from another address")
        << target + QStringList{"1 open",  "1: 1040.0 250.0;0.0",  "+1",
                                "1 close", "3 open from 10.0.0.9", "3: " + fromElsewhere}
        << false;
}

// Every shell that a client sends is drawn; only one that began at its player's tank scores.
void PlausibilityTest::shellShowsAndScoresFromWhereItsTankWasSeen()
{
    QFETCH(QStringList, events);
    QFETCH(bool, scores);

    GameFixture game(std::nullopt, 60s);
    const Played played = play(game, events);
    // The connection that sent the last line.
    const QString last = *std::find_if(events.rbegin(), events.rend(),
                                       [](const QString &event) { return event.contains(": "); });
    const auto shooter = game::ConnectionId(last.left(last.indexOf(':')).toULongLong());
    QCOMPARE(played.taken.at(shooter), events.filter(QString::number(shooter) + ": ").size());
    QCOMPARE(hitsTakenBy(game, "2", played.seconds), scores ? 1u : 0u);
    // A shell that hits is drawn no more.
    const std::vector<game::ShellView> shells = game.state.shells(game.at(played.seconds));
    QCOMPARE(std::any_of(shells.begin(), shells.end(),
                         [&](const game::ShellView &shell) { return shell.id == shooter; }),
             !scores);
}

QTEST_APPLESS_MAIN(PlausibilityTest)
#include "tst_plausibility.moc"
