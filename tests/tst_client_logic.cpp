// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "client_logic/client.h"
#include "client_logic/dial_drag.h"
#include "client_logic/periodic_schedule.h"
#include "client_logic/tank_and_shell.h"

#include <QtTest>

using client_logic::Client;
using Clock = client_logic::PeriodicSchedule::Clock;
using namespace std::chrono_literals;

namespace {

// A fixed start for the test clock. Every step's time and every report's time is counted in
// milliseconds from it, so "1000" in a row means one second after kStart.
const Clock::time_point kStart{1h};

Clock::time_point at(int milliseconds)
{
    return kStart + std::chrono::milliseconds(milliseconds);
}

// Plays "MS ACTION" steps on a client ("turn DX DY", "start", "stop", "gun") and notes each
// report as "MS LINE" at the time its tick fell due, up to `until`. A step at a tick's time comes
// first, as a click that the event loop serves before the tick.
QStringList play(Client &client, const QStringList &steps, int until)
{
    QStringList reports;
    // Runs each tick that falls due strictly before end, one at a time and at its own due time,
    // until none is scheduled. A tick due exactly at a step's time is left until after the step,
    // which is what puts the click first.
    const auto runUntil = [&](Clock::time_point end) {
        while (const std::optional<Clock::time_point> due = client.nextDue()) {
            if (*due >= end)
                break;
            // The line is stamped with the time the tick fell due, the same time that runDue is
            // given, not with the step's time.
            client.runDue(*due, [&](const std::string &line) {
                reports << QString("%1 %2").arg((*due - kStart) / 1ms).arg(line.c_str());
            });
        }
    };
    for (const QString &step : steps) {
        const QStringList words = step.split(' ');
        const Clock::time_point now = at(words[0].toInt());
        runUntil(now);
        if (words[1] == "turn")
            client.turn(words[2].toDouble(), words[3].toDouble());
        else if (words[1] == "start")
            client.pressStart(now);
        else if (words[1] == "stop")
            client.pressStop();
        else if (words[1] == "gun")
            client.pressGun(now);
        else
            qFatal("no such step: %s", qPrintable(step));
    }
    // One past until, so that a tick due exactly at until still runs: with until 2000, the tick
    // due at 2000 is reported.
    runUntil(at(until + 1));
    return reports;
}

} // namespace

// The client without its window, as a browser's seat and the swarm play it: what each press and
// drag makes of the reports and their times.
class ClientLogicTest : public QObject {
    Q_OBJECT

private slots:
    void reportsAsTheWindowWould_data();
    void reportsAsTheWindowWould();
    void reportsWithTheDecimalSeparatorGiven();
    void dialTellsItsChanges_data();
    void dialTellsItsChanges();
    void timerKeepsItsScheduleAndMakesNothingUp_data();
    void timerKeepsItsScheduleAndMakesNothingUp();
    void pictureKeepsAnAngleWithinTheThresholdWhileUTurns();
};

// Each expected line reads MS, then the player "1", a 0 for the tank or a 1 for the shell, then x,
// y;angle. The rows show the tank starting at 48, 256 and moving 10 a tick, and the shell starting
// from the tank and moving 30, with y growing downward: at heading 0 the first tick gives the tank
// 246 and the shell 226.
void ClientLogicTest::reportsAsTheWindowWould_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("until");
    QTest::addColumn<QStringList>("reports");

    QTest::newRow("start: a tank step a second, the first a second later")
        << QStringList{"0 start"} << 2000
        << QStringList{"1000 1048.0 246.0;0.0", "2000 1048.0 236.0;0.0"};
    QTest::newRow("start while driving keeps the schedule")
        << QStringList{"0 start", "400 start"} << 1400 << QStringList{"1000 1048.0 246.0;0.0"};
    // The stop at 1000 runs before the tick due at 1000, because runUntil leaves that tick for
    // later, so no report comes at all.
    QTest::newRow("stop drops even the tick that has fallen due")
        << QStringList{"0 start", "1000 stop"} << 3000 << QStringList{};
    // Stopped at 1500 and started at 1700, the next tick falls a full second after the start, at
    // 2700, not at 2000.
    QTest::newRow("start again begins a new second")
        << QStringList{"0 start", "1500 stop", "1700 start"} << 2700
        << QStringList{"1000 1048.0 246.0;0.0", "2700 1048.0 236.0;0.0"};
    QTest::newRow("pointing right: heading 90, exact steps")
        << QStringList{"0 turn 20 0", "0 start"} << 2000
        << QStringList{"1000 1058.0 256.0;90.0", "2000 1068.0 256.0;90.0"};
    QTest::newRow("over the dial's centre: heading 90")
        << QStringList{"0 turn 0 0", "0 start"} << 1000 << QStringList{"1000 1058.0 256.0;90.0"};
    // At 45 degrees each axis moves 10 × sin 45 ≈ 7.07 a tick: 48 + 7.07 = 55.07, shown as 55.1,
    // and the third tick gives 69.21, shown as 69.2.
    QTest::newRow("heading 45 from the stored floats")
        << QStringList{"0 turn 20 -20", "0 start"} << 3000
        << QStringList{"1000 1055.1 248.9;45.0", "2000 1062.1 241.9;45.0",
                       "3000 1069.2 234.8;45.0"};
    QTest::newRow("heading 270, fifth tick at x -2")
        << QStringList{"0 turn -20 0", "0 start", "4500 stop"} << 6000
        << QStringList{"1000 1038.0 256.0;270.0", "2000 1028.0 256.0;270.0",
                       "3000 1018.0 256.0;270.0", "4000 108.0 256.0;270.0"};
    QTest::newRow("a turn while stopped sends nothing; the next tick takes it")
        << QStringList{"0 start", "1500 stop", "1600 turn 0 20", "1700 start"} << 2700
        << QStringList{"1000 1048.0 246.0;0.0", "2700 1048.0 256.0;180.0"};
    // The shell reports until it is past the top: 256 − 30 × 9 = −14 is the first y below 0, and
    // no tenth report follows even though until is 20000.
    QTest::newRow("up from the start: nine shell reports, the last past the top")
        << QStringList{"0 gun"} << 20000
        << QStringList{"1000 1148.0 226.0;0.0", "2000 1148.0 196.0;0.0", "3000 1148.0 166.0;0.0",
                       "4000 1148.0 136.0;0.0", "5000 1148.0 106.0;0.0", "6000 1148.0 76.0;0.0",
                       "7000 1148.0 46.0;0.0",  "8000 1148.0 16.0;0.0",  "9000 1148.0 -14.0;0.0"};
    // Leftward the shell goes 48 − 30 = 18, then −12, which is past the left edge and its last
    // report, printed as 11-12.0.
    QTest::newRow("left: past the left edge on the second tick")
        << QStringList{"0 turn -20 0", "0 gun"} << 5000
        << QStringList{"1000 1118.0 256.0;270.0", "2000 11-12.0 256.0;270.0"};
    // The window's outer size, 396 x 519, not the field's 480.
    QTest::newRow("down: on below the field until past the frame's bottom")
        << QStringList{"0 turn 0 20", "0 gun"} << 12000
        << QStringList{
               "1000 1148.0 286.0;180.0", "2000 1148.0 316.0;180.0", "3000 1148.0 346.0;180.0",
               "4000 1148.0 376.0;180.0", "5000 1148.0 406.0;180.0", "6000 1148.0 436.0;180.0",
               "7000 1148.0 466.0;180.0", "8000 1148.0 496.0;180.0", "9000 1148.0 526.0;180.0"};
    // The second gun at 1500 starts the shell from where the tank then stands, y 246 after one
    // step. Its next report still comes at 2000, not 2500: 246 − 30 = 216.
    QTest::newRow("gun again restarts the shell from the tank, on the flight's schedule")
        << QStringList{"0 start", "0 gun", "1500 gun", "2100 stop"} << 2000
        << QStringList{"1000 1048.0 246.0;0.0", "1000 1148.0 226.0;0.0", "2000 1048.0 236.0;0.0",
                       "2000 1148.0 216.0;0.0"};
    QTest::newRow("stop halts the tank, not the shell")
        << QStringList{"0 start", "0 gun", "1500 stop"} << 3000
        << QStringList{"1000 1048.0 246.0;0.0", "1000 1148.0 226.0;0.0", "2000 1148.0 196.0;0.0",
                       "3000 1148.0 166.0;0.0"};
    // The turn at 500 comes after the shell was fired at heading 0, so the shell still climbs
    // straight up; the tank, never started, reports nothing.
    QTest::newRow("the shell keeps the angle it was fired with")
        << QStringList{"0 gun", "500 turn 20 0"} << 2000
        << QStringList{"1000 1148.0 226.0;0.0", "2000 1148.0 196.0;0.0"};
}

void ClientLogicTest::reportsAsTheWindowWould()
{
    QFETCH(QStringList, steps);
    QFETCH(int, until);
    QFETCH(QStringList, reports);

    // Player number "1" and the decimal point as the separator, as every row above expects.
    Client client(u"1", u'.');
    QCOMPARE(play(client, steps, until), reports);
}

void ClientLogicTest::reportsWithTheDecimalSeparatorGiven()
{
    // As the expected line shows, Ж comes out as "?" in the report, and the comma stands wherever
    // the point stood in the rows above.
    Client client(u"Ж", u',');
    QCOMPARE(play(client, {"0 start"}, 1000), QStringList{"1000 ?048,0 246,0;0,0"});
}

// A step's character in told is 'c' when that call returned true. In these rows a move tells a
// change only when it changes the value, and a release tells one only when the drag left the value
// other than where the press found it.
void ClientLogicTest::dialTellsItsChanges_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("told");
    QTest::addColumn<float>("value");

    // "press", "release", or "DX DY" for a move; each step's change event as 'c', else '-'.
    QTest::newRow("a press and a release without a move")
        << QStringList{"press", "release"} << "--" << 0.0f;
    QTest::newRow("moves without a press") << QStringList{"20 0", "release"} << "--" << 0.0f;
    QTest::newRow("a drag that ends elsewhere tells once more at the release")
        << QStringList{"press", "20 0", "0 20", "release"} << "-ccc" << 180.0f;
    QTest::newRow("a drag back to where it began tells nothing at the release")
        << QStringList{"press", "20 0", "0 -20", "release"} << "-cc-" << 0.0f;
    QTest::newRow("a move to the value that the dial has tells nothing")
        << QStringList{"press", "-20 0", "-40 0", "release"} << "-c-c" << 90.0f;
    QTest::newRow("straight down is 180, never -180")
        << QStringList{"press", "0 20"} << "-c" << 180.0f;
}

void ClientLogicTest::dialTellsItsChanges()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, told);
    QFETCH(float, value);

    client_logic::DialDrag dial;
    QString changes;
    for (const QString &step : steps) {
        bool changed = false;
        if (step == "press")
            dial.press();
        else if (step == "release")
            changed = dial.release();
        else
            changed =
                dial.move(step.section(' ', 0, 0).toDouble(), step.section(' ', 1, 1).toDouble());
        // One character per step, so told has exactly as many characters as there are steps.
        changes += changed ? 'c' : '-';
    }
    QCOMPARE(changes, told);
    QCOMPARE(dial.value(), value);
}

// These rows assume a 1000 ms period. A tick taken late, as at 1600, keeps the next one at 2000. A
// tick taken more than a period late, as at 3500, yields a single tick and restarts the schedule
// from that time, so the next one falls at 4500, not 4000.
void ClientLogicTest::timerKeepsItsScheduleAndMakesNothingUp_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("ticks");

    // "on MS", "off MS", or "take MS" noting 't' for a tick taken, '-' for none.
    QTest::newRow("a tick a period after enabling, not before")
        << QStringList{"on 0", "take 999", "take 1000", "take 1999", "take 2000"} << "-t-t";
    QTest::newRow("enabling an enabled timer keeps its schedule")
        << QStringList{"on 0", "on 700", "take 1000"} << "t";
    QTest::newRow("disabling drops a tick that fell due")
        << QStringList{"on 0", "off 1500", "take 1500"} << "-";
    QTest::newRow("a late tick keeps the phase while it can")
        << QStringList{"on 0", "take 1600", "take 1999", "take 2000"} << "t-t";
    QTest::newRow("a tick taken a period late makes nothing up")
        << QStringList{"on 0", "take 3500", "take 3500", "take 4499", "take 4500"} << "t--t";
}

void ClientLogicTest::timerKeepsItsScheduleAndMakesNothingUp()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, ticks);

    client_logic::PeriodicSchedule timer(client_logic::kTickPeriod);
    QString taken;
    for (const QString &step : steps) {
        // The number after the word is the step's time, in milliseconds from kStart.
        const Clock::time_point now = at(step.section(' ', 1).toInt());
        if (step.startsWith("on"))
            timer.setEnabled(true, now);
        else if (step.startsWith("off"))
            timer.setEnabled(false, now);
        else
            taken += timer.takeDue(now) ? 't' : '-';
    }
    QCOMPARE(taken, ticks);
}

// Near 350 the floats lie 2^-15 apart: a heading 0.000105 degrees below it is a float within the
// threshold of 350, so that the picture keeps its angle while u, which the steps take, moves on.
void ClientLogicTest::pictureKeepsAnAngleWithinTheThresholdWhileUTurns()
{
    client_logic::TankAndShell tank(u"1");
    tank.turnTo(350);
    // This heading lies only a few float spacings below 350, so tankAngle stays at 350 while
    // heading() keeps the double exactly as given.
    tank.turnTo(349.999895);
    QCOMPARE(tank.tankAngle(), 350.0f);
    QCOMPARE(tank.heading(), 349.999895);
    // This heading is 0.0002 below 350, past the threshold, so the picture's angle moves to the
    // float nearest 349.9998.
    tank.turnTo(349.9998);
    QCOMPARE(tank.tankAngle(), float(349.9998));
}

// No application object is made: the client logic runs on the time points that the tests pass in,
// not on an event loop.
QTEST_APPLESS_MAIN(ClientLogicTest)
#include "tst_client_logic.moc"
