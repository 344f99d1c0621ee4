// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game_fixture.h"
#include "swarm/simulated_client.h"
#include "swarm/swarm_player.h"
#include "swarm/tick_wheel.h"

#include <QtTest>
#include <chrono>
#include <string>
#include <vector>

using support::GameFixture;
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
    void lineNoClientCanSendChangesNothing_data();
    void lineNoClientCanSendChangesNothing();
    void snipeFromAFarTankScoresNothing();
    void oneShellLineSentAgainAndAgainScoresOnce();
};

void PlausibilityTest::everyLineOfAClientIsTaken_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<double>("heading");
    QTest::addColumn<QChar>("separator");
    // What the player does, in order: d a drive tick, t a flight tick, f "gun", h=A the dial
    // turned to heading A, +S S seconds passing (1 when S is left out).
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
    for (const QString &action : play.split(' ')) {
        if (action.startsWith('+')) {
            seconds += action.size() == 1 ? 1.0 : action.mid(1).toDouble();
        } else if (action.startsWith("h=")) {
            client.turnTo(action.mid(2).toDouble());
        } else if (action == "f") {
            client.fire();
        } else {
            const std::string line = action == "d" ? client.drive() : client.flightTick();
            const game::LineOutcome outcome = game.send(1, line, seconds);
            QVERIFY2(outcome.isReport && outcome.plausible, line.c_str());
            ++lines;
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

// Shell lines that would sweep through a target, from a player whose tank stands far away.
void PlausibilityTest::snipeFromAFarTankScoresNothing()
{
    GameFixture game;
    game.open(1);
    game.open(2);
    game.send(2, "20200.0 100.0;0.0");
    game.send(1, "1048.0 400.0;0.0");
    for (int shot = 0; shot < 50; ++shot)
        QVERIFY(!game.send(1, "11200.0 120.0;0.0", 4 + shot).plausible);
    QCOMPARE(game.scoreLine(1, 60)->points, 0u);
    QCOMPARE(game.scoreLine(1, 60)->implausible, 50u);
    QCOMPARE(game.scoreLine(2, 60)->hitsTaken, 0u);
}

// From a connection that never reported its tank, so that the shell may come from anywhere: the
// first line hits, and the same line again has the shell where it was.
void PlausibilityTest::oneShellLineSentAgainAndAgainScoresOnce()
{
    GameFixture game;
    game.open(1);
    game.open(2);
    game.send(2, "20200.0 100.0;0.0");
    for (int burst = 0; burst < 20; ++burst)
        for (int line = 0; line < 20; ++line)
            game.send(1, "11200.0 120.0;0.0", 4 + burst);
    QCOMPARE(game.scoreLine(1, 30)->points, 1u);
    QCOMPARE(game.scoreLine(2, 30)->hitsTaken, 1u);
}

QTEST_APPLESS_MAIN(PlausibilityTest)
#include "tst_plausibility.moc"
