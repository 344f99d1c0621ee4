// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/flight.h"
#include "game_fixture.h"
#include "swarm/simulated_client.h"

#include <QtTest>
#include <cmath>

using support::GameFixture;

using namespace std::chrono_literals;
using swarm::SimulatedClient;

namespace {

// The window's outer size, where the client's flight tick ends a flight: its 380 x 480 client
// area with a frame and a title bar.
constexpr swarm::FlightBounds kOuterSize{396, 519};

// A connection whose client has driven its tank to `at` (facing up) and then turned it to
// `heading`, ready to fire.
SimulatedClient join(GameFixture &game, game::ConnectionId id, std::u16string number,
                     core::FieldPoint at, double heading = 0, double seconds = 0,
                     const std::string &peer = {})
{
    SimulatedClient client(std::move(number), {at.x, at.y + 10}, 0, kOuterSize);
    game.open(id, seconds, peer);
    game.send(id, client.drive(), seconds);
    client.turnTo(heading);
    return client;
}

// Sends the flight's reports one a second from `seconds` on, until the flight ends; returns the
// hits in the order they came.
std::vector<game::HitEvent> flyOn(GameFixture &game, game::ConnectionId id, SimulatedClient &client,
                                  double seconds)
{
    std::vector<game::HitEvent> hits;
    do {
        const game::LineOutcome outcome = game.send(id, client.flightTick(), seconds++);
        if (outcome.hit)
            hits.push_back(*outcome.hit);
    } while (client.isShellFlying());
    return hits;
}

std::vector<game::HitEvent> fireAndFly(GameFixture &game, game::ConnectionId id,
                                       SimulatedClient &client, double seconds = 1)
{
    client.fire();
    return flyOn(game, id, client, seconds);
}

int points(const GameFixture &game, game::ConnectionId id, double seconds = 100)
{
    return game.scoreLine(id, seconds)->points;
}

int hitsTaken(const GameFixture &game, game::ConnectionId id, double seconds = 100)
{
    return game.scoreLine(id, seconds)->hitsTaken;
}

} // namespace

// How the game scores: a shell's flight and what it hits, points and hits taken, the scoreboard's
// order and the rounds.
class ScoringTest : public QObject {
    Q_OBJECT

private slots:
    void flightContinuesOnlyWithItsNextStep_data();
    void flightContinuesOnlyWithItsNextStep();
    void shellHitsTheFirstOtherTankInItsPath_data();
    void shellHitsTheFirstOtherTankInItsPath();
    void hitIsReportedWhereItHappenedAndShownForASecond();
    void playerWhoOnlyFiresHasATankWhereTheShellStarted_data();
    void playerWhoOnlyFiresHasATankWhereTheShellStarted();
    void newFlightAfterAHitCanHitAgain();
    void tanksThatTakeNoPartAreNotHit_data();
    void tanksThatTakeNoPartAreNotHit();
    void tankCannotBeHitInItsFirstThreeSeconds();
    void scoreboardSortsByPointsThenJoinOrder();
    void scoreboardListsLeaversAfterThePlayersStillThere();
    void newRoundZeroesScoresAndForgetsLeavers();
    void timedRoundStartsAnewAtItsEnd();
    void roundEndsWithItsResult();
    void roundResultListsALeaverByTheirPoints();
    void keepsBoundedLeaversWithBoundedNumbers();
    void playerWhoComesBackTakesTheirPlaceBack_data();
    void playerWhoComesBackTakesTheirPlaceBack();
    void playersOfOneNumberKeepTheirScoresApart();
};

void ScoringTest::flightContinuesOnlyWithItsNextStep_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("nextX");
    QTest::addColumn<double>("nextY");
    QTest::addColumn<double>("nextAngle");
    QTest::addColumn<bool>("continues");

    QTest::newRow("next step") << 48.0 << 226.0 << 0.0 << 48.0 << 196.0 << 0.0 << true;
    QTest::newRow("within the rounding") << 48.0 << 226.0 << 0.0 << 48.1 << 196.1 << 0.0 << true;
    QTest::newRow("beyond the rounding") << 48.0 << 226.0 << 0.0 << 48.3 << 196.0 << 0.0 << false;
    QTest::newRow("another angle") << 48.0 << 226.0 << 0.0 << 48.0 << 196.0 << 0.1 << false;
    QTest::newRow("back at the tank") << 48.0 << 226.0 << 0.0 << 48.0 << 226.0 << 0.0 << false;
    QTest::newRow("diagonal") << 69.2 << 234.8 << 45.0 << 90.4 << 213.6 << 45.0 << true;
    // From 1e5 on the report keeps whole units only.
    QTest::newRow("far out") << 150000.0 << 0.0 << 90.0 << 150031.0 << 0.0 << 90.0 << true;
    QTest::newRow("far out, off") << 150000.0 << 0.0 << 90.0 << 150033.0 << 0.0 << 90.0 << false;
}

void ScoringTest::flightContinuesOnlyWithItsNextStep()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, angle);
    QFETCH(double, nextX);
    QFETCH(double, nextY);
    QFETCH(double, nextAngle);
    QFETCH(bool, continues);

    const game::Flight flight({{x, y}, angle}, {});
    QCOMPARE(flight.isContinuedBy({{nextX, nextY}, nextAngle}), continues);
}

void ScoringTest::shellHitsTheFirstOtherTankInItsPath_data()
{
    QTest::addColumn<double>("heading");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QList<QPointF>>("places");
    // The connection hit (the shooter is 1, the tanks 2, 3 and so on), 0 for none, and when.
    QTest::addColumn<int>("target");
    QTest::addColumn<double>("at");

    // From the tank at (330, 400) straight up, the marker (x 330 to 340) reports its box at
    // y 370, 340, 310, 280... one a second.
    QTest::newRow("head on") << 0.0 << QStringList{"2"} << QList<QPointF>{{320, 290}} << 2 << 3.0;
    QTest::newRow("passing by") << 0.0 << QStringList{"2"} << QList<QPointF>{{345, 290}} << 0
                                << 0.0;
    QTest::newRow("a second tank further on")
        << 0.0 << QStringList{"2", "3"} << QList<QPointF>{{320, 290}, {320, 200}} << 2 << 3.0;
    // The shell starts inside its own tank's box; a tank with the same number on another
    // connection is another player's.
    QTest::newRow("own tank in the way, same number beyond")
        << 0.0 << QStringList{"1"} << QList<QPointF>{{320, 290}} << 2 << 3.0;
    // Both met on the step from 340 to 310: the first to join at its bottom edge y 315, the
    // second at y 335, sooner.
    QTest::newRow("two tanks in one step")
        << 0.0 << QStringList{"2", "3"} << QList<QPointF>{{332, 285}, {315, 305}} << 3 << 3.0;
    // Up and to the left, the reports rounded to a tenth: one flight, so one hit.
    QTest::newRow("diagonal, a second tank further on")
        << 315.0 << QStringList{"2", "3"} << QList<QPointF>{{250.4, 322.9}, {207.9, 280.4}} << 2
        << 3.0;
}

void ScoringTest::shellHitsTheFirstOtherTankInItsPath()
{
    QFETCH(double, heading);
    QFETCH(QStringList, numbers);
    QFETCH(QList<QPointF>, places);
    QFETCH(int, target);
    QFETCH(double, at);

    GameFixture game;
    SimulatedClient shooter = join(game, 1, u"1", {330, 400}, heading);
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        join(game, game::ConnectionId(i + 2), numbers[i].toStdU16String(),
             {float(places[i].x()), float(places[i].y())});
    }

    const std::vector<game::HitEvent> hits = fireAndFly(game, 1, shooter);

    QCOMPARE(hits.size(), target == 0 ? 0u : 1u);
    if (target != 0) {
        QCOMPARE(hits[0].target, game::ConnectionId(target));
        QCOMPARE(hits[0].at, game.at(at));
    }
    QCOMPARE(points(game, 1), int(hits.size()));
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const game::ConnectionId id(i + 2);
        QCOMPARE(hitsTaken(game, id), id == game::ConnectionId(target) ? 1 : 0);
    }
    QCOMPARE(hitsTaken(game, 1), 0);
}

void ScoringTest::hitIsReportedWhereItHappenedAndShownForASecond()
{
    GameFixture game;
    SimulatedClient shooter = join(game, 1, u"1", {330, 400});
    join(game, 2, u"2", {320, 290});

    shooter.fire();
    QVERIFY(!game.send(1, shooter.flightTick(), 1).hit);
    QVERIFY(!game.send(1, shooter.flightTick(), 2).hit);
    const std::optional<game::HitEvent> hit = game.send(1, shooter.flightTick(), 3).hit;

    QVERIFY(hit);
    QCOMPARE(hit->at, game.at(3));
    QCOMPARE(hit->shooter, 1u);
    QCOMPARE(hit->shooterNumber, "1");
    QCOMPARE(hit->shooterPeer, "127.0.0.1:40001");
    QCOMPARE(hit->shooterColour, game.tank(1, 3)->colour);
    QCOMPARE(hit->target, 2u);
    QCOMPARE(hit->targetNumber, "2");
    QCOMPARE(hit->targetPeer, "127.0.0.1:40002");
    // The marker's centre when its top touches the tank's bottom edge, y 320.
    QVERIFY(std::abs(hit->where.x - 335) < 0.5);
    QVERIFY(std::abs(hit->where.y - 327.5) < 0.5);

    QVERIFY(game.tank(2, 3.9)->recentlyHit);
    QCOMPARE(game.state.recentHits(game.at(3.9)).size(), 1u);
    QVERIFY(!game.tank(2, 4)->recentlyHit);
    QVERIFY(game.state.recentHits(game.at(4)).empty());
}

void ScoringTest::playerWhoOnlyFiresHasATankWhereTheShellStarted_data()
{
    QTest::addColumn<double>("heading");

    QTest::newRow("up") << 0.0;
    QTest::newRow("diagonal") << 45.0;
    QTest::newRow("left") << 270.0;
}

void ScoringTest::playerWhoOnlyFiresHasATankWhereTheShellStarted()
{
    QFETCH(double, heading);

    GameFixture game;
    game.open(1);
    SimulatedClient firer(u"1", {248, 356}, heading);
    firer.fire();
    for (int tick = 1; tick <= 3; ++tick) {
        game.send(1, firer.flightTick(), tick);
        const game::TankView tank = *game.tank(1, tick);
        QVERIFY(std::abs(tank.pose.topLeft.x - 248) <= 0.1);
        QVERIFY(std::abs(tank.pose.topLeft.y - 356) <= 0.1);
        QCOMPARE(tank.pose.angle, heading);
    }

    // That tank can be hit.
    SimulatedClient shooter = join(game, 2, u"2", {248, 470}, 0, 4);
    const std::vector<game::HitEvent> hits = fireAndFly(game, 2, shooter, 5);
    QCOMPARE(hits.size(), 1u);
    QCOMPARE(hits[0].target, 1u);
}

void ScoringTest::newFlightAfterAHitCanHitAgain()
{
    GameFixture game;
    SimulatedClient shooter = join(game, 1, u"1", {48, 256});
    join(game, 2, u"2", {40, 150});

    shooter.fire();
    for (int tick = 1; tick <= 4; ++tick)
        game.send(1, shooter.flightTick(), tick);
    QCOMPARE(points(game, 1), 1);

    // "gun" again while the shell still flies: the next report jumps back to the tank.
    QCOMPARE(fireAndFly(game, 1, shooter, 5).size(), 1u);
    QCOMPARE(points(game, 1), 2);
    QCOMPARE(hitsTaken(game, 2), 2);
}

void ScoringTest::tanksThatTakeNoPartAreNotHit_data()
{
    QTest::addColumn<QByteArray>("targetLine");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("hit");

    const QByteArray atTheTarget("20100.0 150.0;0.0");
    QTest::newRow("in play") << atTheTarget << false << true;
    QTest::newRow("never reported") << QByteArray("hello") << false << false;
    QTest::newRow("left the game") << atTheTarget << true << false;
}

void ScoringTest::tanksThatTakeNoPartAreNotHit()
{
    QFETCH(QByteArray, targetLine);
    QFETCH(bool, closes);
    QFETCH(bool, hit);

    GameFixture game;
    // Fires to the left, level with the target's place.
    SimulatedClient shooter = join(game, 1, u"1", {248, 160}, 270);
    game.open(2);
    game.send(2, targetLine.toStdString());
    if (closes)
        game.close(2, 0.5);

    QCOMPARE(fireAndFly(game, 1, shooter).size(), hit ? 1u : 0u);
}

// Every client's tank starts at one spot: a shell fired there at once sweeps through the others.
void ScoringTest::tankCannotBeHitInItsFirstThreeSeconds()
{
    GameFixture game;
    game.open(1);
    game.open(2);
    SimulatedClient shooter(u"1");
    SimulatedClient target(u"2");
    shooter.fire();
    QVERIFY(game.send(2, target.drive(), 0.5).plausible);
    for (int tick = 1; tick <= 3; ++tick)
        QVERIFY(!game.send(1, shooter.flightTick(), tick).hit);
    QVERIFY(game.tank(2, 3.49)->spawnProtected);
    QCOMPARE(game.state.nextTimedChange(game.at(3)), game.at(3.5));
    QVERIFY(!game.tank(2, 3.5)->spawnProtected);

    // "gun" again: the same first step, once the target's first 3 s on the field are over.
    shooter.fire();
    const std::optional<game::HitEvent> hit = game.send(1, shooter.flightTick(), 4).hit;
    QVERIFY(hit);
    QCOMPARE(hit->target, 2u);
}

void ScoringTest::scoreboardSortsByPointsThenJoinOrder()
{
    GameFixture game;
    join(game, 1, u"1", {40, 150});
    SimulatedClient fromBelow = join(game, 2, u"2", {48, 256});
    // From the right, level with the target and clear of the other shooter.
    SimulatedClient fromTheRight = join(game, 3, u"3", {250, 158}, 270);

    const auto order = [&] {
        std::vector<game::ConnectionId> ids;
        for (const game::ScoreLine &line : game.state.scoreboard(game.at(100)))
            ids.push_back(line.id);
        return ids;
    };
    QCOMPARE(order(), (std::vector<game::ConnectionId>{1, 2, 3}));

    QCOMPARE(fireAndFly(game, 3, fromTheRight, 1).size(), 1u);
    QCOMPARE(order(), (std::vector<game::ConnectionId>{3, 1, 2}));
    QCOMPARE(fireAndFly(game, 2, fromBelow, 20).size(), 1u);
    QCOMPARE(order(), (std::vector<game::ConnectionId>{2, 3, 1}));
    QCOMPARE(fireAndFly(game, 3, fromTheRight, 40).size(), 1u);
    QCOMPARE(order(), (std::vector<game::ConnectionId>{3, 2, 1}));
    QCOMPARE(hitsTaken(game, 1), 3);
}

void ScoringTest::scoreboardListsLeaversAfterThePlayersStillThere()
{
    GameFixture game;
    join(game, 1, u"1", {40, 150});
    SimulatedClient shooter = join(game, 2, u"2", {250, 158}, 270);
    join(game, 3, u"3", {300, 400});
    QCOMPARE(fireAndFly(game, 2, shooter, 1).size(), 1u);

    game.close(2, 20);
    std::vector<game::ConnectionId> order;
    for (const game::ScoreLine &line : game.state.scoreboard(game.at(30)))
        order.push_back(line.id);
    QCOMPARE(order, (std::vector<game::ConnectionId>{1, 3, 2}));
    QCOMPARE(game.scoreLine(2, 30)->points, 1u);
    QCOMPARE(game.scoreLine(2, 30)->leftAt, std::optional(game.at(20)));
    QCOMPARE(game.scoreLine(1, 30)->leftAt, std::nullopt);
}

void ScoringTest::newRoundZeroesScoresAndForgetsLeavers()
{
    GameFixture game;
    SimulatedClient shooter = join(game, 1, u"1", {48, 256});
    join(game, 2, u"2", {40, 150});
    join(game, 3, u"3", {300, 290});
    fireAndFly(game, 1, shooter);
    game.close(3, 30);
    QCOMPARE(game.state.roundNumber(), 1u);

    game.state.newRound(game.at(31));
    QCOMPARE(game.state.roundNumber(), 2u);

    QCOMPARE(points(game, 1, 31), 0);
    QCOMPARE(hitsTaken(game, 2, 31), 0);
    QVERIFY(!game.scoreLine(3, 31));
    QVERIFY(game.state.recentHits(game.at(31)).empty());
    // The tanks stay where they were.
    QCOMPARE(game.tank(2, 31)->pose.topLeft.y, 150.0);
}

void ScoringTest::timedRoundStartsAnewAtItsEnd()
{
    GameFixture game(60s);
    // The countdown waits for a player.
    game.open(9);
    game.state.advanceTo(game.at(100));
    QCOMPARE(game.state.roundTimeLeft(game.at(100)),
             std::optional<GameFixture::Clock::duration>(60s));
    QCOMPARE(game.state.nextTimedChange(game.at(100)), std::nullopt);
    // From here on, times count from the player's first report.
    game.start = game.at(100);

    SimulatedClient shooter = join(game, 1, u"1", {48, 256});
    join(game, 2, u"2", {40, 150});

    fireAndFly(game, 1, shooter, 1);
    QCOMPARE(game.state.roundTimeLeft(game.at(3)),
             std::optional<GameFixture::Clock::duration>(57s));
    QCOMPARE(game.state.nextTimedChange(game.at(30)), game.at(60));
    QCOMPARE(points(game, 1, 59), 1);

    // The caller's timer fires at the end.
    game.state.advanceTo(game.at(60));
    QCOMPARE(game.state.roundNumber(), 2u);
    QCOMPARE(points(game, 1, 60), 0);
    QCOMPARE(game.state.roundTimeLeft(game.at(60)),
             std::optional<GameFixture::Clock::duration>(60s));

    // Or the first line after it starts the next round; a round missed whole counts nothing.
    fireAndFly(game, 1, shooter, 61);
    QCOMPARE(points(game, 1, 100), 1);
    fireAndFly(game, 1, shooter, 190);
    QCOMPARE(points(game, 1, 200), 1);
    QCOMPARE(game.state.roundNumber(), 3u);
    QCOMPARE(game.state.roundTimeLeft(game.at(200)),
             std::optional<GameFixture::Clock::duration>(40s));
}

void ScoringTest::roundEndsWithItsResult()
{
    GameFixture game(10s);
    SimulatedClient shooter = join(game, 1, u"1", {48, 256});
    join(game, 2, u"2", {40, 150});
    join(game, 3, u"3", {300, 400});
    QVERIFY(!game.state.hasScores());
    QCOMPARE(fireAndFly(game, 1, shooter, 1).size(), 1u);
    QVERIFY(game.state.hasScores());
    game.close(3, 5);
    QCOMPARE(game.state.lastRoundResult(), std::nullopt);

    game.state.advanceTo(game.at(10));
    const std::optional<game::RoundResult> result = game.state.lastRoundResult();
    QVERIFY(result);
    QCOMPARE(result->endedAt, game.at(10));
    QCOMPARE(result->players.size(), 3u);
    QCOMPARE(result->players[0].id, 1u);
    QCOMPARE(result->players[0].playerNumber, "1");
    QCOMPARE(result->players[0].points, 1u);
    QVERIFY(result->players[0].winner);
    QCOMPARE(result->players[1].id, 2u);
    QVERIFY(!result->players[1].winner);
    QCOMPARE(result->players[2].id, 3u);
    QVERIFY(!game.state.hasScores());
    // Shown for a while, which the field's next change says.
    QVERIFY(result->isShownAt(game.at(14.9)));
    QVERIFY(!result->isShownAt(game.at(15)));
    QCOMPARE(game.state.nextTimedChange(game.at(12)), game.at(15));

    // With nobody above zero there is no winner.
    game.state.newRound(game.at(16));
    QCOMPARE(game.state.lastRoundResult()->endedAt, game.at(16));
    for (const game::RoundPlayer &player : game.state.lastRoundResult()->players)
        QVERIFY(!player.winner);
}

// The log lists a round's players by their points: so does its result, leavers among them.
void ScoringTest::roundResultListsALeaverByTheirPoints()
{
    GameFixture game(10s);
    SimulatedClient shooter = join(game, 1, u"1", {48, 256});
    join(game, 2, u"2", {40, 150});
    join(game, 3, u"3", {300, 400});
    QCOMPARE(fireAndFly(game, 1, shooter, 1).size(), 1u);
    game.close(1, 5);

    game.state.advanceTo(game.at(10));
    const std::optional<game::RoundResult> result = game.state.lastRoundResult();
    QVERIFY(result);
    std::vector<game::ConnectionId> order;
    for (const game::RoundPlayer &player : result->players)
        order.push_back(player.id);
    QCOMPARE(order, (std::vector<game::ConnectionId>{1, 2, 3}));
    QVERIFY(result->players[0].winner);
}

// A flood of leavers with long numbers: the scoreboard keeps the latest 64, each number cut.
void ScoringTest::keepsBoundedLeaversWithBoundedNumbers()
{
    GameFixture game;
    const std::u16string longNumber(4096, u'7');
    for (game::ConnectionId id = 1; id <= 100; ++id) {
        game.open(id, double(id));
        game.send(id, SimulatedClient(longNumber).drive(), double(id));
        game.close(id, double(id) + 0.5);
    }
    const std::vector<game::ScoreLine> lines = game.state.scoreboard(game.at(200));
    QCOMPARE(lines.size(), 64u);
    QCOMPARE(lines.front().id, 37u);
    QCOMPARE(lines.back().id, 100u);
    QCOMPARE(*lines.front().playerNumber, std::string(64, '7'));
}

void ScoringTest::playerWhoComesBackTakesTheirPlaceBack_data()
{
    QTest::addColumn<int>("grace");
    QTest::addColumn<double>("away");
    // Empty for the address that the player left from.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("back");

    QTest::newRow("from their address with their number") << 60 << 30.0 << ""
                                                          << "1" << true;
    QTest::newRow("at the end of the grace") << 60 << 60.0 << ""
                                             << "1" << true;
    QTest::newRow("after the grace") << 60 << 60.5 << ""
                                     << "1" << false;
    QTest::newRow("from another address") << 60 << 5.0 << "10.0.0.9"
                                          << "1" << false;
    QTest::newRow("with another number") << 60 << 5.0 << ""
                                         << "7" << false;
    QTest::newRow("with rejoining turned off") << 0 << 5.0 << ""
                                               << "1" << false;
}

// Player 1 scores a hit and leaves at 20 s; a new connection reports its tank `away` seconds
// later.
void ScoringTest::playerWhoComesBackTakesTheirPlaceBack()
{
    QFETCH(int, grace);
    QFETCH(double, away);
    QFETCH(QString, address);
    QFETCH(QString, number);
    QFETCH(bool, back);

    GameFixture game(std::nullopt, std::chrono::seconds(grace));
    SimulatedClient shooter = join(game, 1, u"1", {330, 400});
    join(game, 2, u"2", {320, 290});
    join(game, 4, u"4", {40, 150});
    QCOMPARE(fireAndFly(game, 1, shooter).size(), 1u);
    const int colour = game.tank(1, 20)->colour;
    game.close(1, 20);

    const double at = 20 + away;
    game.open(3, at, address.isEmpty() ? "127.0.0.1:45000" : address.toStdString() + ":45000");
    shooter.setPlayerNumber(number.toStdU16String());
    const game::LineOutcome outcome = game.send(3, shooter.drive(), at);
    QVERIFY(outcome.plausible);
    QCOMPARE(outcome.rejoined.has_value(), back);

    std::vector<game::ConnectionId> order;
    for (const game::ScoreLine &line : game.state.scoreboard(game.at(at)))
        order.push_back(line.id);
    const game::TankView tank = *game.tank(3, at);
    if (back) {
        QCOMPARE(outcome.rejoined->formerPeer, "127.0.0.1:40001");
        QCOMPARE(outcome.rejoined->playerNumber, "1");
        QCOMPARE(outcome.rejoined->points, 1u);
        QCOMPARE(order, (std::vector<game::ConnectionId>{3, 2, 4}));
        QCOMPARE(points(game, 3, at), 1);
        QCOMPARE(tank.colour, colour);
        QVERIFY(!tank.spawnProtected);
    } else {
        QCOMPARE(order, (std::vector<game::ConnectionId>{2, 4, 3, 1}));
        QCOMPARE(points(game, 3, at), 0);
        QCOMPARE(points(game, 1, at), 1);
        QVERIFY(tank.spawnProtected);
    }
    QCOMPARE(hitsTaken(game, 2, at), 1);
}

// Connections 1 and 2 from one machine both play as "9"; 1 hits 3. Each leaves, and a new
// connection from there with "9" comes back: the latest to leave first.
void ScoringTest::playersOfOneNumberKeepTheirScoresApart()
{
    GameFixture game(std::nullopt, 60s);
    SimulatedClient first = join(game, 1, u"9", {330, 400});
    SimulatedClient second = join(game, 2, u"9", {100, 400});
    join(game, 3, u"3", {320, 290});
    QCOMPARE(fireAndFly(game, 1, first).size(), 1u);
    QCOMPARE(points(game, 1, 20), 1);
    QCOMPARE(points(game, 2, 20), 0);

    game.close(2, 20);
    game.close(1, 21);
    game.open(5, 22);
    QCOMPARE(game.send(5, first.drive(), 22).rejoined->points, 1u);
    game.open(6, 23);
    QCOMPARE(game.send(6, second.drive(), 23).rejoined->formerPeer, "127.0.0.1:40002");
    QCOMPARE(points(game, 5, 23), 1);
    QCOMPARE(points(game, 6, 23), 0);
    QCOMPARE(hitsTaken(game, 3, 23), 1);
    QCOMPARE(game.state.scoreboard(game.at(23)).size(), 3u);
}

QTEST_APPLESS_MAIN(ScoringTest)
#include "tst_scoring.moc"
