// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/flight.h"
#include "game_fixture.h"
#include "simulated_client.h"

#include <QtTest>
#include <cmath>

using namespace std::chrono_literals;
using testsupport::SimulatedClient;

namespace {

// Sends the client's tank report once, so that the field knows where it stands.
void place(GameFixture &game, game::ConnectionId id, SimulatedClient &client, double seconds = 0)
{
    // The outcome is dropped. Time 0 puts the placing before any flight, which the helpers below
    // start at second 1 or later.
    game.send(id, client.drive(), seconds);
}

// Sends the flight's reports one a second from `seconds` on, until the client's own bound test
// would end it; returns the hits in the order they came.
std::vector<game::HitEvent> flyOn(GameFixture &game, game::ConnectionId id, SimulatedClient &client,
                                  double seconds)
{
    std::vector<game::HitEvent> hits;
    // A do-while, so the first report always goes out before the bound is checked. The bound is
    // inclusive, x 0..400 and y 0..520, tested on the shell after the client has stepped it.
    do {
        // The post-increment sends the first report at `seconds` and each later one a second after
        // the one before.
        const game::LineOutcome outcome = game.send(id, client.flightTick(), seconds++);
        if (outcome.hit) {
            hits.push_back(*outcome.hit);
        }
    } while (client.shell().x >= 0 && client.shell().x <= 400 && client.shell().y >= 0 &&
             client.shell().y <= 520);
    return hits;
}

// Fires anew and flies from `seconds`. The default of 1 follows a `place` at 0.
std::vector<game::HitEvent> fireAndFly(GameFixture &game, game::ConnectionId id,
                                       SimulatedClient &client, double seconds = 1)
{
    client.fire();
    return flyOn(game, id, client, seconds);
}

// Reads the score line at second 100 unless told otherwise. The optional is dereferenced
// unchecked, so the connection must still have a score line at that time.
int points(const GameFixture &game, game::ConnectionId id, double seconds = 100)
{
    return game.scoreLine(id, seconds)->points;
}

// Same reading as `points`, with the same precondition on the score line.
int hitsTaken(const GameFixture &game, game::ConnectionId id, double seconds = 100)
{
    return game.scoreLine(id, seconds)->hitsTaken;
}

} // namespace

// Each slot builds its own GameFixture, so no scores, tanks or flights carry from one slot to the
// next.
class RefereeTest : public QObject {
    Q_OBJECT

private slots:
    void flightContinuesOnlyWithItsNextStep_data();
    void flightContinuesOnlyWithItsNextStep();
    void flightThatMeetsATankScoresOneHit();
    void flightThatPassesATankScoresNothing();
    void playerWhoOnlyFiresHasATankWhereTheShellStarted_data();
    void playerWhoOnlyFiresHasATankWhereTheShellStarted();
    void shooterOwnTankIsNeverHit();
    void nearerOfTwoTanksInOneStepIsHit();
    void newFlightAfterAHitCanHitAgain();
    void tanksThatTakeNoPartAreNotHit_data();
    void tanksThatTakeNoPartAreNotHit();
    void scoreboardSortsByPointsThenJoinOrder();
    void newRoundZeroesScoresAndForgetsLeavers();
    void timedRoundStartsAnewAtItsEnd();
};

// Each row pairs a flight's last pose with a candidate next report. The step is 30 units along the
// angle: from (48, 226) at 0 the next is (48, 196), and at 45 it goes from (69.2, 234.8) to (90.4,
// 213.6), about 21.2 on each axis. A shift of 0.1 passes, 0.3 fails, and any change of angle
// fails. Far out, 150031 is one whole unit off 150030 and passes, while 150033 fails.
void RefereeTest::flightContinuesOnlyWithItsNextStep_data()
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

void RefereeTest::flightContinuesOnlyWithItsNextStep()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, angle);
    QFETCH(double, nextX);
    QFETCH(double, nextY);
    QFETCH(double, nextAngle);
    QFETCH(bool, continues);

    // Built from only the last pose, so the test isolates `isContinuedBy`.
    const game::Flight flight({{x, y}, angle}, {});
    QCOMPARE(flight.isContinuedBy({{nextX, nextY}, nextAngle}), continues);
}

void RefereeTest::flightThatMeetsATankScoresOneHit()
{
    GameFixture game;
    game.open(1);
    game.open(2);
    game.open(3);
    SimulatedClient shooter(u"1", {48, 266});
    SimulatedClient target(u"2", {40, 160});
    // Further along the same path: the flight has already hit.
    SimulatedClient behind(u"3", {40, 70});
    place(game, 1, shooter);
    place(game, 2, target);
    place(game, 3, behind);

    // The shell's marker (48..58 wide) flies up from y 256: 226, 196, 166. It touches the
    // tank's bottom edge, y 180, on the third step.
    shooter.fire();
    // Steps 226 and 196 fall short of the target. Only the third report, at second 3, reaches it.
    QVERIFY(!game.send(1, shooter.flightTick(), 1).hit);
    QVERIFY(!game.send(1, shooter.flightTick(), 2).hit);
    const std::optional<game::HitEvent> scored = game.send(1, shooter.flightTick(), 3).hit;
    QVERIFY(scored);
    const game::HitEvent &hit = *scored;
    // Connection ids and player numbers are checked apart, because two connections may share a
    // number.
    QCOMPARE(hit.shooter, 1u);
    QCOMPARE(hit.shooterNumber, "1");
    QCOMPARE(hit.target, 2u);
    QCOMPARE(hit.targetNumber, "2");
    // The x of 53 is the middle of the 48..58 marker.
    QVERIFY(std::abs(hit.where.x - 53) < 0.5);
    QVERIFY(std::abs(hit.where.y - 187.5) < 0.5);
    QCOMPARE(points(game, 1), 1);
    QCOMPARE(hitsTaken(game, 2), 1);

    // The field shows it for about a second.
    QVERIFY(game.tank(2, 3.9)->recentlyHit);
    QCOMPARE(game.state.recentHits(game.at(3.9)).size(), 1u);
    QVERIFY(!game.tank(2, 4)->recentlyHit);
    QVERIFY(game.state.recentHits(game.at(4)).empty());

    // Continuing the same flight from second 4 scores nothing on `behind`: one flight hits once.
    QVERIFY(flyOn(game, 1, shooter, 4).empty());
    QCOMPARE(points(game, 1), 1);
    QCOMPARE(hitsTaken(game, 3), 0);
}

void RefereeTest::flightThatPassesATankScoresNothing()
{
    GameFixture game;
    game.open(1);
    game.open(2);
    SimulatedClient shooter(u"1", {48, 266});
    // At x 250 the tank is far from the shell's column of 48..58, so the flight never meets it.
    SimulatedClient target(u"2", {250, 160});
    place(game, 1, shooter);
    place(game, 2, target);

    QVERIFY(fireAndFly(game, 1, shooter).empty());
    QCOMPARE(points(game, 1), 0);
    QCOMPARE(hitsTaken(game, 2), 0);
}

void RefereeTest::playerWhoOnlyFiresHasATankWhereTheShellStarted_data()
{
    QTest::addColumn<double>("heading");

    QTest::newRow("up") << 0.0;
    QTest::newRow("diagonal") << 45.0;
    QTest::newRow("left") << 270.0;
}

void RefereeTest::playerWhoOnlyFiresHasATankWhereTheShellStarted()
{
    QFETCH(double, heading);

    GameFixture game;
    game.open(1);
    game.open(2);
    // This player never drives. Only the shell's reports, starting at its place, tell the field
    // where its tank is.
    SimulatedClient firer(u"1", {248, 356}, heading);
    firer.fire();
    for (int tick = 1; tick <= 3; ++tick) {
        game.send(1, firer.flightTick(), tick);
        const game::TankView tank = *game.tank(1, tick);
        // Each check holds within 0.1 to allow for the report's rounding, at every tick.
        QVERIFY(std::abs(tank.pose.topLeft.x - 248) <= 0.1);
        QVERIFY(std::abs(tank.pose.topLeft.y - 356) <= 0.1);
        QCOMPARE(tank.pose.angle, heading);
    }

    // That tank can be hit.
    SimulatedClient shooter(u"2", {248, 480});
    place(game, 2, shooter, 4);
    const std::vector<game::HitEvent> hits = fireAndFly(game, 2, shooter, 5);
    QCOMPARE(hits.size(), 1u);
    QCOMPARE(hits[0].target, 1u);
}

void RefereeTest::shooterOwnTankIsNeverHit()
{
    GameFixture game;
    game.open(1);
    game.open(2);
    game.open(3);
    // The shell starts in the shooter's own box; another connection with the same player
    // number is another player.
    SimulatedClient shooter(u"1", {48, 266});
    SimulatedClient sameNumber(u"1", {40, 160});
    place(game, 1, shooter);
    place(game, 2, sameNumber);

    const std::vector<game::HitEvent> hits = fireAndFly(game, 1, shooter);
    QCOMPARE(hits.size(), 1u);
    // Connection 2 is hit although it shares player number "1" with the shooter.
    QCOMPARE(hits[0].target, 2u);
    QCOMPARE(hitsTaken(game, 1), 0);
}

void RefereeTest::nearerOfTwoTanksInOneStepIsHit()
{
    GameFixture game;
    game.open(1);
    game.open(2);
    game.open(3);
    SimulatedClient shooter(u"1", {48, 266});
    // Both are met on the step from 196 to 166: the first to join at its bottom edge y 170,
    // the second at y 180, sooner.
    SimulatedClient further(u"2", {50, 150});
    SimulatedClient nearer(u"3", {30, 160});
    place(game, 1, shooter);
    place(game, 2, further);
    place(game, 3, nearer);

    const std::vector<game::HitEvent> hits = fireAndFly(game, 1, shooter);
    QCOMPARE(hits.size(), 1u);
    QCOMPARE(hits[0].target, 3u);
    // The hit lands on the step to 166, which is the third report, at second 3.
    QCOMPARE(hits[0].at, game.at(3));
}

void RefereeTest::newFlightAfterAHitCanHitAgain()
{
    GameFixture game;
    game.open(1);
    game.open(2);
    SimulatedClient shooter(u"1", {48, 266});
    SimulatedClient target(u"2", {40, 160});
    place(game, 1, shooter);
    place(game, 2, target);

    shooter.fire();
    // The hit comes at second 3. Tick 4 only continues the flight.
    for (int tick = 1; tick <= 4; ++tick) {
        game.send(1, shooter.flightTick(), tick);
    }
    QCOMPARE(points(game, 1), 1);

    // "gun" again while the shell still flies: the next report jumps back to the tank.
    QCOMPARE(fireAndFly(game, 1, shooter, 5).size(), 1u);
    // A second flight after the jump back scores again, so points and hits taken both reach 2.
    QCOMPARE(points(game, 1), 2);
    QCOMPARE(hitsTaken(game, 2), 2);
}

void RefereeTest::tanksThatTakeNoPartAreNotHit_data()
{
    QTest::addColumn<QByteArrayList>("targetLines");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("hit");

    // Player "2" at X 100, or "201" at X 0: only a number already seen settles it.
    const QByteArray twoReadings("20100.0 150.0;0.0");
    // After this line the number "2" is known, so the next line reads as player 2 at X 100, in the
    // shell's path.
    const QByteArray plain("2048.0 150.0;0.0");
    // Only when "2" was seen first does the doubtful line become a tank that can be hit.
    QTest::newRow("in play") << QByteArrayList{plain, twoReadings} << false << true;
    QTest::newRow("number in doubt") << QByteArrayList{twoReadings} << false << false;
    QTest::newRow("never reported") << QByteArrayList{"hello"} << false << false;
    QTest::newRow("left the game") << QByteArrayList{plain} << true << false;
}

void RefereeTest::tanksThatTakeNoPartAreNotHit()
{
    QFETCH(QByteArrayList, targetLines);
    QFETCH(bool, closes);
    QFETCH(bool, hit);

    GameFixture game;
    game.open(1);
    game.open(2);
    // Fires to the left, level with the target's place.
    SimulatedClient shooter(u"1", {258, 160}, 270);
    place(game, 1, shooter);
    for (const QByteArray &line : targetLines) {
        game.send(2, line.toStdString());
    }
    if (closes) {
        // Closed at 0.5, before the flight's first report at second 1.
        game.close(2, 0.5);
    }

    QCOMPARE(fireAndFly(game, 1, shooter).size(), hit ? 1u : 0u);
}

void RefereeTest::scoreboardSortsByPointsThenJoinOrder()
{
    GameFixture game;
    game.open(1);
    game.open(2);
    game.open(3);
    SimulatedClient target(u"1", {40, 160});
    SimulatedClient fromBelow(u"2", {48, 266});
    // From the right, level with the target and clear of the other shooter.
    SimulatedClient fromTheRight(u"3", {260, 168}, 270);
    place(game, 1, target);
    place(game, 2, fromBelow);
    place(game, 3, fromTheRight);

    // The scoreboard is read at second 100, after all three flights.
    const auto order = [&] {
        std::vector<game::ConnectionId> ids;
        for (const game::ScoreLine &line : game.state.scoreboard(game.at(100))) {
            ids.push_back(line.id);
        }
        return ids;
    };
    // All are at 0 points, so join order decides.
    QCOMPARE(order(), (std::vector<game::ConnectionId>{1, 2, 3}));

    // The flights start at 1, 20 and 40, so each ends before the next begins.
    QCOMPARE(fireAndFly(game, 3, fromTheRight, 1).size(), 1u);
    // Connection 3 has one point and leads. Connections 1 and 2, both at zero, stay in join order.
    QCOMPARE(order(), (std::vector<game::ConnectionId>{3, 1, 2}));
    QCOMPARE(fireAndFly(game, 2, fromBelow, 20).size(), 1u);
    // Connections 2 and 3 are tied at one point. Connection 2 joined first, so it comes first.
    QCOMPARE(order(), (std::vector<game::ConnectionId>{2, 3, 1}));
    QCOMPARE(fireAndFly(game, 3, fromTheRight, 40).size(), 1u);
    // Connection 3's second point puts it ahead again.
    QCOMPARE(order(), (std::vector<game::ConnectionId>{3, 2, 1}));
    QCOMPARE(hitsTaken(game, 1), 3);
}

void RefereeTest::newRoundZeroesScoresAndForgetsLeavers()
{
    GameFixture game;
    game.open(1);
    game.open(2);
    game.open(3);
    SimulatedClient shooter(u"1", {48, 266});
    SimulatedClient target(u"2", {40, 160});
    place(game, 1, shooter);
    place(game, 2, target);
    // Connection 3 reports a tank once and closes at 30, so it gains a score line before the round
    // that the new round must drop.
    game.send(3, SimulatedClient(u"3", {300, 300}).drive());
    fireAndFly(game, 1, shooter);
    game.close(3, 30);

    // The new round starts at 31, after the close at 30.
    game.state.newRound(game.at(31));

    QCOMPARE(points(game, 1, 31), 0);
    QCOMPARE(hitsTaken(game, 2, 31), 0);
    QVERIFY(!game.scoreLine(3, 31));
    QVERIFY(game.state.recentHits(game.at(31)).empty());
    // The tanks stay where they were.
    QCOMPARE(game.tank(2, 31)->pose.topLeft.y, 150.0);
}

void RefereeTest::timedRoundStartsAnewAtItsEnd()
{
    // Rounds last 60 seconds here, counted from second 0.
    GameFixture game(60s);
    game.open(1);
    game.open(2);
    SimulatedClient shooter(u"1", {48, 266});
    SimulatedClient target(u"2", {40, 160});
    place(game, 1, shooter);
    place(game, 2, target);

    fireAndFly(game, 1, shooter, 1);
    // The round began at 0, so at second 3 there are 60 − 3 = 57 seconds left.
    QCOMPARE(game.state.roundTimeLeft(game.at(3)),
             std::optional<GameFixture::Clock::duration>(57s));
    QCOMPARE(game.state.nextTimedChange(game.at(30)), game.at(60));
    // At second 59 the round, and its point, still stand.
    QCOMPARE(points(game, 1, 59), 1);

    // The caller's timer fires at the end.
    game.state.advanceTo(game.at(60));
    // Advancing to 60 ends the round, so the point is gone and a full 60 seconds lie ahead.
    QCOMPARE(points(game, 1, 60), 0);
    QCOMPARE(game.state.roundTimeLeft(game.at(60)),
             std::optional<GameFixture::Clock::duration>(60s));

    // Or the first line after it starts the next round; a round missed whole counts nothing.
    fireAndFly(game, 1, shooter, 61);
    // The flight from second 61 scores in the round from 60 to 120.
    QCOMPARE(points(game, 1, 100), 1);
    // The rounds from 120 to 180 pass with no line. The report at 190 starts the round from 180,
    // so the earlier point does not carry.
    fireAndFly(game, 1, shooter, 190);
    QCOMPARE(points(game, 1, 200), 1);
    // That round began at 180, so at 200 there are 180 + 60 − 200 = 40 seconds left.
    QCOMPARE(game.state.roundTimeLeft(game.at(200)),
             std::optional<GameFixture::Clock::duration>(40s));
}

// The slots run without creating an application object.
QTEST_APPLESS_MAIN(RefereeTest)
#include "tst_referee.moc"
