// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/field_edge.h"
#include "game/palette.h"
#include "game/shapes.h"
#include "game_fixture.h"
#include "swarm/simulated_client.h"

#include <QtTest>
#include <array>
#include <cmath>
#include <numeric>

using support::GameFixture;

using namespace std::chrono_literals;
using swarm::SimulatedClient;

// Each private slot is one case over the game state alone, and QTEST_APPLESS_MAIN runs them
// without a QApplication.
class GameStateTest : public QObject {
    Q_OBJECT

private slots:
    void drawsEachConnectionsTankWhereItsReportsPutIt();
    void linesReadAsTheClientMovesAndUnderItsNumber_data();
    void linesReadAsTheClientMovesAndUnderItsNumber();
    void lineThatIsNotAReportIsCountedAndChangesNothing_data();
    void lineThatIsNotAReportIsCountedAndChangesNothing();
    void shellShowsWhileFreshAndOnTheField_data();
    void shellShowsWhileFreshAndOnTheField();
    void shellStopsShowingWhenItsFlightHits();
    void leaverTurnsGreyAtOnceAndLeavesTheFieldFiveSecondsLater();
    void tankOffTheFieldIsMarkedOnTheNearestEdge_data();
    void tankOffTheFieldIsMarkedOnTheNearestEdge();
    void coloursAreClearlyDistinctAndNoneIsGrey();
    void connectedPlayersShareNoColourWhileThereAreEnough();
    void tellsWhenTheFieldChangesWithoutAnEvent();
};

void GameStateTest::drawsEachConnectionsTankWhereItsReportsPutIt()
{
    GameFixture game;
    game.open(1);
    game.open(2);
    SimulatedClient first(u"1", {48, 256});
    // The third argument is a heading in degrees. Without it the client faces up, as the first
    // tank's angle of 0.0 shows.
    SimulatedClient second(u"2", {200, 300}, 90);

    // send takes a connection, a line and a time in seconds. Each drive moves a tank 10 px along
    // its heading, so the first tank ends at y 246 and the second, after two drives, at x 220.
    QVERIFY(game.send(1, first.drive(), 1).isReport);
    game.send(2, second.drive(), 1);
    game.send(2, second.drive(), 2);

    // tanks takes a time point, and game.at turns seconds into one on the fixture's clock.
    const std::vector<game::TankView> tanks = game.state.tanks(game.at(2.5));
    QCOMPARE(tanks.size(), 2u);
    QCOMPARE(tanks[0].playerNumber, "1");
    QCOMPARE(tanks[0].pose.topLeft.x, 48.0);
    QCOMPARE(tanks[0].pose.topLeft.y, 246.0);
    QCOMPARE(tanks[0].pose.angle, 0.0);
    QCOMPARE(tanks[1].playerNumber, "2");
    QCOMPARE(tanks[1].pose.topLeft.x, 220.0);
    QCOMPARE(tanks[1].pose.topLeft.y, 300.0);
    QCOMPARE(tanks[1].pose.angle, 90.0);
    QVERIFY(tanks[0].colour != tanks[1].colour);
    QVERIFY(tanks[0].connected && tanks[0].onField && !tanks[0].recentlyHit);

    // At 2.5 s the second connection's last line is the one sent at 2 s, which gives 500 ms since
    // the last line and two lines received.
    const std::optional<game::ScoreLine> line = game.scoreLine(2, 2.5);
    QVERIFY(line);
    QCOMPARE(line->peer, "127.0.0.1:40002");
    QCOMPARE(line->playerNumber, "2");
    QCOMPARE(line->colour, tanks[1].colour);
    QCOMPARE(line->linesReceived, 2u);
    QCOMPARE(line->sinceLastLine, std::optional<GameFixture::Clock::duration>(500ms));
    QCOMPARE(game.state.connectedCount(), 2u);
}

void GameStateTest::linesReadAsTheClientMovesAndUnderItsNumber_data()
{
    // Each row starts a client at start, facing heading, and plays the actions one line per
    // second. shown names the player number the state displays after each line sent; 'f' and 'n'
    // send nothing.
    QTest::addColumn<QString>("number");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<double>("heading");
    // d: a drive tick; f: "gun"; t: a flight tick; n: the number box edited to "23".
    QTest::addColumn<QString>("actions");
    // The number shown after each line, and where the tank stands after the last.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QPointF>("tank");

    // "1010-15.0" is also player "1010-"'s shell at X 5, and "10105.0" player 1's tank at 105.
    QTest::newRow("a number of digits rather than one with a sign")
        << "101" << QPointF(-25, 50) << 90.0 << "dddd" << QStringList{"101", "101", "101", "101"}
        << QPointF(15, 50);
    // "10148.0 226.0;0.0" is also player 1's tank at 148; only player 10's shell starts where
    // every client's tank starts.
    QTest::newRow("fires before driving") << "10" << QPointF(48, 256) << 0.0 << "fttt"
                                          << QStringList{"10", "10", "10"} << QPointF(48, 256);
    // "111258.1 108.5;227.0" is player 11's shell on the field or player 1's at X 1258.
    QTest::newRow("on the field rather than far beyond it")
        << "11" << QPointF(280, 88) << 227.0 << "fttt" << QStringList{"11", "11", "11"}
        << QPointF(280, 88);
    // "10100.0 50.0;90.0" is player 1 at 100 or player 101 at 0: the shorter while nothing tells.
    QTest::newRow("the shorter number while nothing tells")
        << "1" << QPointF(90, 50) << 90.0 << "dd" << QStringList{"1", "1"} << QPointF(110, 50);
    // Then player 101's next step is one from 0 to 10, which player 1's tank at 100 cannot make.
    QTest::newRow("a later line settles it")
        << "101" << QPointF(-10, 50) << 90.0 << "dd" << QStringList{"1", "101"} << QPointF(10, 50);
    // "230210.0" is player 23's tank at 210 or player 2302's shell at 0.
    QTest::newRow("the number box edited")
        << "1" << QPointF(190, 40) << 90.0 << "dnd" << QStringList{"1", "23"} << QPointF(210, 40);
}

void GameStateTest::linesReadAsTheClientMovesAndUnderItsNumber()
{
    QFETCH(QString, number);
    QFETCH(QPointF, start);
    QFETCH(double, heading);
    QFETCH(QString, actions);
    QFETCH(QStringList, shown);
    QFETCH(QPointF, tank);

    GameFixture game;
    game.open(1);
    SimulatedClient client(number.toStdU16String(), {float(start.x()), float(start.y())}, heading);
    QStringList seen;
    double seconds = 0;
    // Each 'd' or 't' sends one line a second after the one before, while 'f' and 'n' only change
    // the client, so they add no entry to seen.
    for (const QChar action : actions) {
        if (action == 'f') {
            client.fire();
        } else if (action == 'n') {
            client.setPlayerNumber(u"23");
        } else {
            const std::string line = action == 'd' ? client.drive() : client.flightTick();
            const game::LineOutcome outcome = game.send(1, line, ++seconds);
            // Every line in these rows must read as a plausible report; when one does not, its
            // text is printed.
            QVERIFY2(outcome.isReport && outcome.plausible, line.c_str());
            const std::vector<game::TankView> tanks = game.state.tanks(game.at(seconds));
            QCOMPARE(tanks.size(), 1u);
            seen << QString::fromStdString(tanks[0].playerNumber);
        }
    }
    QCOMPARE(seen, shown);
    const game::TankView shownTank = *game.tank(1, seconds);
    // The tolerance allows for the one-decimal text the positions travel in, as with heading 227.
    QVERIFY(std::abs(shownTank.pose.topLeft.x - tank.x()) <= 0.05);
    QVERIFY(std::abs(shownTank.pose.topLeft.y - tank.y()) <= 0.05);
    // After the last line, the scoreboard must show the same number as the tank.
    QCOMPARE(game.scoreLine(1, seconds)->playerNumber, shown.constLast().toStdString());
}

void GameStateTest::lineThatIsNotAReportIsCountedAndChangesNothing_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("cut");

    // The cut row is a well-formed report passed with the cut flag, and it must still not count as
    // a report.
    QTest::newRow("garbage") << QByteArray("hello") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("no semicolon") << QByteArray("1058.0 246.0") << false;
    // Two decimals instead of one do not make a report, and 1E39 lies beyond the largest float,
    // which is about 3.4E38.
    QTest::newRow("not a report number") << QByteArray("1058.00 246.0;0.0") << false;
    QTest::newRow("beyond any float") << QByteArray("101E39 246.0;0.0") << false;
    QTest::newRow("cut off") << QByteArray("1058.0 246.0;0.0") << true;
}

void GameStateTest::lineThatIsNotAReportIsCountedAndChangesNothing()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, cut);

    GameFixture game;
    game.open(1);
    // One report at 0 s puts the tank at (48, 246) before the line under test arrives at 1 s.
    game.send(1, "1048.0 246.0;0.0", 0);

    // lineReceived is called directly so that the cut flag can be passed.
    const game::LineOutcome outcome =
        game.state.lineReceived(1, line.toStdString(), cut, game.at(1));

    QVERIFY(!outcome.isReport);
    QVERIFY(!outcome.hit);
    QCOMPARE(game.tank(1, 1)->pose.topLeft.x, 48.0);
    QCOMPARE(game.tank(1, 1)->pose.topLeft.y, 246.0);
    QVERIFY(game.state.shells(game.at(1)).empty());
    const game::ScoreLine score = *game.scoreLine(1, 1);
    // Both lines count as received, but only the second counts as not a report. Since it is the
    // last line, its age at 1 s is zero.
    QCOMPARE(score.linesReceived, 2u);
    QCOMPARE(score.linesNotReports, 1u);
    QCOMPARE(score.sinceLastLine, std::optional(GameFixture::Clock::duration::zero()));
}

void GameStateTest::shellShowsWhileFreshAndOnTheField_data()
{
    QTest::addColumn<double>("heading");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<double>("age");
    QTest::addColumn<bool>("shown");

    // The rows put the freshness limit somewhere between 1.5 s and 1.6 s after the last line.
    QTest::newRow("just reported") << 0.0 << 1 << 0.0 << true;
    QTest::newRow("1.5 s old") << 0.0 << 1 << 1.5 << true;
    QTest::newRow("1.6 s old") << 0.0 << 1 << 1.6 << false;
    // The client's last report of a flight lies past the edge.
    QTest::newRow("past the top") << 0.0 << 9 << 0.0 << false;
    // From x 48 the shell is at 348 after ten 30 px steps and at 378 after eleven, and the row
    // names place the right edge between their centres.
    QTest::newRow("centre inside the right edge") << 90.0 << 10 << 0.0 << true;
    QTest::newRow("centre past the right edge") << 90.0 << 11 << 0.0 << false;
}

void GameStateTest::shellShowsWhileFreshAndOnTheField()
{
    QFETCH(double, heading);
    QFETCH(int, ticks);
    QFETCH(double, age);
    QFETCH(bool, shown);

    GameFixture game;
    game.open(1);
    SimulatedClient client(u"1", {48, 256}, heading);
    client.fire();
    // Tick k is sent at second k, so age counts from the last line.
    for (int tick = 1; tick <= ticks; ++tick)
        game.send(1, client.flightTick(), tick);

    const std::vector<game::ShellView> shells = game.state.shells(game.at(ticks + age));
    QCOMPARE(shells.size(), shown ? 1u : 0u);
    if (shown) {
        QCOMPARE(shells[0].pose.topLeft.x, double(client.shell().x));
        QCOMPARE(shells[0].pose.topLeft.y, double(client.shell().y));
        QCOMPARE(shells[0].pose.angle, heading);
        // The shell takes the colour of its tank.
        QCOMPARE(shells[0].colour, game.tank(1)->colour);
    }
}

void GameStateTest::shellStopsShowingWhenItsFlightHits()
{
    GameFixture game;
    game.open(1);
    game.open(2);
    SimulatedClient shooter(u"1", {48, 256});
    // The target drives once, from (40, 160) to (40, 150). The shell leaves (48, 256) going up in
    // 30 px steps, and its third report, at y 166, is flagged as a hit.
    game.send(2, SimulatedClient(u"2", {40, 160}).drive());
    shooter.fire();

    game.send(1, shooter.flightTick(), 1);
    QCOMPARE(game.state.shells(game.at(1)).size(), 1u);
    game.send(1, shooter.flightTick(), 2);
    QVERIFY(game.send(1, shooter.flightTick(), 3).hit);
    QVERIFY(game.state.shells(game.at(3)).empty());
    // The client goes on reporting the shell; the flight stays hit.
    game.send(1, shooter.flightTick(), 4);
    QVERIFY(game.state.shells(game.at(4)).empty());
}

void GameStateTest::leaverTurnsGreyAtOnceAndLeavesTheFieldFiveSecondsLater()
{
    GameFixture game;
    game.open(1);
    game.open(2);
    game.open(3);
    SimulatedClient leaver(u"1", {48, 256});
    game.send(1, leaver.drive(), 0);
    leaver.fire();
    game.send(1, leaver.flightTick(), 1);
    game.send(2, SimulatedClient(u"2", {200, 300}).drive(), 1);
    // A connection that never sent a report is listed, but is no player in the game.
    game.send(3, "GET / HTTP/1.1", 1);

    game.close(1, 2);
    game.close(3, 2);
    // Only connection 2 stays connected. The leaver's shell, reported at 1 s, is still fresh at 2
    // s, so it still shows.
    QCOMPARE(game.state.connectedCount(), 1u);
    QVERIFY(!game.tank(1, 2)->connected);
    QCOMPARE(game.state.shells(game.at(2)).size(), 1u);
    QVERIFY(!game.scoreLine(1, 2)->connected);
    QVERIFY(!game.scoreLine(3, 2)->connected);

    // Both entries remain at 6.9 s. advanceTo at 7 s, five seconds after the close, removes the
    // leaver's tank and the line of the connection that never reported, while the connected tank
    // stays.
    QVERIFY(game.tank(1, 6.9));
    QVERIFY(game.scoreLine(3, 6.9));
    game.state.advanceTo(game.at(7));
    QVERIFY(!game.tank(1, 7));
    QVERIFY(!game.scoreLine(3, 7));
    QVERIFY(game.tank(2, 7));

    // The player keeps a greyed line until the next round.
    QVERIFY(!game.scoreLine(1, 100)->connected);
    // newRound drops the greyed line and keeps the lines of connected players.
    game.state.newRound(game.at(100));
    QVERIFY(!game.scoreLine(1, 100));
    QVERIFY(game.scoreLine(2, 100));
}

void GameStateTest::tankOffTheFieldIsMarkedOnTheNearestEdge_data()
{
    QTest::addColumn<double>("heading");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("onField");
    QTest::addColumn<double>("markX");
    QTest::addColumn<double>("markY");

    // From (40, 100): the box's centre is 15 px right of and below its corner.
    QTest::newRow("half over the left edge") << 270.0 << 5 << true << 5.0 << 115.0;
    // Each drive moves 10 px. Five left drives put the corner at -10 and the centre at 5, which is
    // still on the field; six put the centre at -5, so the mark is clamped to x 0.
    QTest::newRow("past the left edge") << 270.0 << 6 << false << 0.0 << 115.0;
    // Twelve up drives put the corner at y -20 and the centre at -5, which is marked at y 0 and x
    // 55. A hundred right drives put the centre at 1055, which is clamped to 380.
    QTest::newRow("past the top edge") << 0.0 << 12 << false << 55.0 << 0.0;
    QTest::newRow("far out beyond the right") << 90.0 << 100 << false << 380.0 << 115.0;
}

void GameStateTest::tankOffTheFieldIsMarkedOnTheNearestEdge()
{
    QFETCH(double, heading);
    QFETCH(int, ticks);
    QFETCH(bool, onField);
    QFETCH(double, markX);
    QFETCH(double, markY);

    GameFixture game;
    game.open(1);
    SimulatedClient client(u"1", {40, 100}, heading);
    for (int tick = 1; tick <= ticks; ++tick)
        game.send(1, client.drive(), tick);

    const game::TankView tank = *game.tank(1, ticks);
    QCOMPARE(tank.onField, onField);
    // The mark is taken from the centre of the tank's box for its pose and is brought to the
    // nearest point of the field.
    const game::Point mark =
        game::nearestFieldPoint(game::centreOf(game::tankBox(tank.pose.topLeft, tank.pose.angle)));
    QCOMPARE(mark.x, markX);
    QCOMPARE(mark.y, markY);
}

void GameStateTest::coloursAreClearlyDistinctAndNoneIsGrey()
{
    // CIELAB under D65: a difference of 25 is plain at a glance; grey has no chroma.
    const auto lab = [](core::Rgb rgb) {
        // linear undoes the sRGB transfer curve for each channel.
        const auto linear = [](int channel) {
            const double c = channel / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        const double r = linear(rgb.red), g = linear(rgb.green), b = linear(rgb.blue);
        const auto f = [](double t) {
            // f is the CIELAB companding function, and its threshold 216/24389 is the cube of
            // 6/29.
            return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
        };
        // X, Y and Z come from the linear sRGB matrix, with X and Z scaled by the D65 white point,
        // which yields L*, a* and b*.
        const double fx = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
        const double fy = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
        const double fz = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
        return std::array<double, 3>{116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
    };
    // difference is the plain Euclidean distance in Lab, so the limit of 25 applies to lightness
    // and hue alike.
    const auto difference = [](const std::array<double, 3> &a, const std::array<double, 3> &b) {
        return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    };

    QVERIFY(game::kPlayerColours.size() >= 12);
    const std::array<double, 3> field = lab(core::kFieldGrey);
    for (std::size_t i = 0; i < game::kPlayerColours.size(); ++i) {
        const std::array<double, 3> colour = lab(game::kPlayerColours[i]);
        // The hypot of a* and b* is the chroma, and a minimum of 20 rules out greys and
        // near-greys.
        QVERIFY2(std::hypot(colour[1], colour[2]) >= 20, qPrintable(QString::number(i)));
        QVERIFY2(difference(colour, field) >= 25, qPrintable(QString::number(i)));
        // Each colour is compared with every earlier one, so every pair is checked exactly once.
        for (std::size_t j = 0; j < i; ++j)
            QVERIFY2(difference(colour, lab(game::kPlayerColours[j])) >= 25,
                     qPrintable(QString("%1 and %2").arg(i).arg(j)));
    }
}

void GameStateTest::connectedPlayersShareNoColourWhileThereAreEnough()
{
    GameFixture game;
    // colours lists the colour of each connected scoreboard line at 1 s, in scoreboard order, and
    // it is rerun after each change.
    const auto colours = [&] {
        std::vector<int> held;
        for (const game::ScoreLine &line : game.state.scoreboard(game.at(1)))
            if (line.connected)
                held.push_back(line.colour);
        return held;
    };
    const int enough = int(game::kPlayerColours.size());
    // Two more connections are opened than there are colours. The first ones get 0 to enough-1 in
    // turn, and the last two wrap round to 0 and 1.
    for (int id = 0; id < enough + 2; ++id)
        game.open(game::ConnectionId(id));
    std::vector<int> expected(static_cast<std::size_t>(enough));
    std::iota(expected.begin(), expected.end(), 0);
    expected.push_back(0);
    expected.push_back(1);
    QCOMPARE(colours(), expected);

    // Two leave: the last to join move to the colours that came free, the others keep theirs.
    game.close(4, 1);
    game.close(7, 1);
    std::vector<int> held = colours();
    // Connections 0 and 1 keep colours 0 and 1 even though the last two joiners held those colours
    // too, and afterwards no colour is held twice.
    QCOMPARE(held[0], 0);
    QCOMPARE(held[1], 1);
    std::sort(held.begin(), held.end());
    QCOMPARE(std::adjacent_find(held.begin(), held.end()), held.end());

    // Beyond that, colours are shared as evenly as can be.
    game.open(100, 1);
    game.open(101, 1);
    held = colours();
    std::vector<int> count(static_cast<std::size_t>(enough));
    for (const int colour : held)
        ++count[static_cast<std::size_t>(colour)];
    // With enough+2 connected again, exactly two colours are held twice and none is held more
    // often.
    QCOMPARE(*std::max_element(count.begin(), count.end()), 2);
    QCOMPARE(std::count(count.begin(), count.end(), 2), 2);
}

void GameStateTest::tellsWhenTheFieldChangesWithoutAnEvent()
{
    GameFixture game;
    game.open(1);
    SimulatedClient client(u"1", {48, 256});
    // With no shell and no leaver there is no timed change to report.
    QCOMPARE(game.state.nextTimedChange(game.at(0)), std::nullopt);

    client.fire();
    game.send(1, client.flightTick(), 1);
    // After a shell report at 1 s, the next timed change is the moment the shell stops showing,
    // which is checked one nanosecond before and at that point.
    const std::optional<GameFixture::Clock::time_point> shellGoes =
        game.state.nextTimedChange(game.at(1));
    QVERIFY(shellGoes);
    QCOMPARE(game.state.shells(*shellGoes - 1ns).size(), 1u);
    QVERIFY(game.state.shells(*shellGoes).empty());

    game.close(1, 2);
    // After the close at 2 s, the next change from then on is the leaver's removal at 7 s, five
    // seconds after the close.
    QCOMPARE(game.state.nextTimedChange(*shellGoes), game.at(7));
}

QTEST_APPLESS_MAIN(GameStateTest)
#include "tst_game_state.moc"
