// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "error_boxes.h"
#include "window_fixture.h"

#include <QElapsedTimer>
#include <QtTest>

using support::ConnectedWindow;
using support::ConnectionLoss;
using support::ErrorBoxes;

using namespace std::chrono_literals;

namespace {

// Runs flight ticks until the flight stops, at most `limit`; the lines the server got.
QByteArrayList flyOut(ConnectedWindow &window, int limit)
{
    QByteArrayList lines;
    // Timer2 is checked before each tick, so the tick that ends a flight is still collected, while
    // a flight that never started yields an empty list; the limit only bounds a flight that would
    // not stop.
    for (int tick = 0; tick < limit && window.Timer2->isEnabled(); ++tick) {
        window.Timer2Timer();
        lines.append(window.receivedLine());
    }
    return lines;
}

QByteArrayList shellLines(const QList<QPointF> &positions, const char *angle)
{
    QByteArrayList lines;
    // QString::arg prints whole numbers without a decimal point, so ".0" is appended. For example,
    // {48, 226} with "0.0" gives "1148.0 226.0;0.0\r\n", which carries the same "11" prefix as the
    // shell lines in the other tests.
    for (const QPointF &at : positions)
        lines.append(QString("11%1.0 %2.0;%3\r\n").arg(at.x()).arg(at.y()).arg(angle).toLatin1());
    return lines;
}

} // namespace

// Each private slot is one QtTest case, and a slot ending in _data fills the table that its
// namesake reads with QFETCH, running the case once per row.
class FiringTest : public QObject {
    Q_OBJECT

private slots:
    void shellFliesFromTheTankUntilItPassesAnEdge_data();
    void shellFliesFromTheTankUntilItPassesAnEdge();
    void shellKeepsTheAngleItWasFiredWith();
    void gunDuringAFlightRestartsTheShellAndKeepsTheSchedule();
    void stopDuringAFlightStopsOnlyTheTank();
    void failedWriteIsReportedEachTickAndTheFlightGoesOn_data();
    void failedWriteIsReportedEachTickAndTheFlightGoesOn();
    void ticksWhileErrorBoxesAreOpenLeaveTheWindowUsable();
};

// Each step moves the shell 30 px along the steering, and the last expected line is the first
// position past an edge. The middle line of each "exactly" row lies on the edge itself (0, 380 or
// 480), and the flight still goes on from there.
void FiringTest::shellFliesFromTheTankUntilItPassesAnEdge_data()
{
    QTest::addColumn<QPoint>("steering");
    QTest::addColumn<QPointF>("tank");
    QTest::addColumn<QByteArrayList>("lines");

    QTest::newRow("up from the start") << QPoint(0, -30) << QPointF(48, 256)
                                       << shellLines({{48, 226},
                                                      {48, 196},
                                                      {48, 166},
                                                      {48, 136},
                                                      {48, 106},
                                                      {48, 76},
                                                      {48, 46},
                                                      {48, 16},
                                                      {48, -14}},
                                                     "0.0");
    QTest::newRow("left") << QPoint(-30, 0) << QPointF(48, 256)
                          << shellLines({{18, 256}, {-12, 256}}, "270.0");
    QTest::newRow("left over exactly 0") << QPoint(-30, 0) << QPointF(60, 256)
                                         << shellLines({{30, 256}, {0, 256}, {-30, 256}}, "270.0");
    QTest::newRow("right over exactly the width")
        << QPoint(30, 0) << QPointF(320, 100)
        << shellLines({{350, 100}, {380, 100}, {410, 100}}, "90.0");
    QTest::newRow("down over exactly the height")
        << QPoint(0, 30) << QPointF(48, 420)
        << shellLines({{48, 450}, {48, 480}, {48, 510}}, "180.0");
    // A shell that starts outside the field still makes and reports one step before the flight
    // stops.
    QTest::newRow("fired from beyond an edge")
        << QPoint(0, -30) << QPointF(-5, 100) << shellLines({{-5, 70}}, "0.0");
}

void FiringTest::shellFliesFromTheTankUntilItPassesAnEdge()
{
    QFETCH(QPoint, steering);
    QFETCH(QPointF, tank);
    QFETCH(QByteArrayList, lines);
    ConnectedWindow window;
    window.dragDial(steering);
    window.Image1->setPosition({float(tank.x()), float(tank.y())});

    QTest::mouseClick(window.Button4, Qt::LeftButton);

    QVERIFY(window.Ellipse1->isVisible());
    QCOMPARE(window.Ellipse1->Position().x, float(tank.x()));
    QCOMPARE(window.Ellipse1->Position().y, float(tank.y()));
    QCOMPARE(window.outerSize(), window.frameGeometry().size());
    // The limit of 20 is above the nine steps of the longest row, so a flight that failed to stop
    // would show up as extra lines instead of being cut to match.
    QCOMPARE(flyOut(window, 20), lines);
    QVERIFY(!window.Timer2->isEnabled());
    // Once the flight is over, the shell stays visible at its last position.
    QVERIFY(window.Ellipse1->isVisible());
}

void FiringTest::shellKeepsTheAngleItWasFiredWith()
{
    ConnectedWindow window;
    window.dragDial(QPoint(30, 0));
    QTest::mouseClick(window.Button4, Qt::LeftButton);

    // The dial is turned up after firing. The tank's own tick reports 0.0 and moves 10 px up,
    // while the next flight tick still reports 90.0 at 78, one 30 px step right of 48.
    window.dragDial(QPoint(0, -30));
    window.Timer1Timer();
    QCOMPARE(window.receivedLine(), "1048.0 246.0;0.0\r\n");
    window.Timer2Timer();
    QCOMPARE(window.receivedLine(), "1178.0 256.0;90.0\r\n");
}

void FiringTest::gunDuringAFlightRestartsTheShellAndKeepsTheSchedule()
{
    ConnectedWindow window;
    QElapsedTimer clock;

    clock.start();
    QTest::mouseClick(window.Button4, Qt::LeftButton);
    QTest::qWait(400);
    window.Image1->setPosition({100, 300});
    QTest::mouseClick(window.Button4, Qt::LeftButton);

    // The second click comes about 400 ms into the flight, from the moved tank. The first line
    // shows the shell one step up from (100, 300), yet it still arrives close to a second after
    // the first click. So the second click restarts the shell but not the tick timer, and the
    // upper bound allows for timer slack.
    QCOMPARE(window.receivedLineWhileRunning(3s), "11100.0 270.0;0.0\r\n");
    QVERIFY2(clock.elapsed() >= 990 && clock.elapsed() < 1300,
             qPrintable(QString::number(clock.elapsed())));
}

void FiringTest::stopDuringAFlightStopsOnlyTheTank()
{
    ConnectedWindow window;
    // These clicks start both Timer1 and Timer2, and Button1 then has to disable only Timer1.
    QTest::mouseClick(window.Button2, Qt::LeftButton);
    QTest::mouseClick(window.Button4, Qt::LeftButton);

    QTest::mouseClick(window.Button1, Qt::LeftButton);

    QVERIFY(!window.Timer1->isEnabled());
    QVERIFY(window.Timer2->isEnabled());
}

void FiringTest::failedWriteIsReportedEachTickAndTheFlightGoesOn_data()
{
    QTest::addColumn<ConnectionLoss>("loss");
    QTest::addColumn<QStringList>("reports");

    // After the reset the system refuses every later send as on a broken pipe.
    const QString brokenPipe = "Socket Error # 32\nBroken pipe.";
    // After the reset, the first tick reports the reset itself and the next two report the broken
    // pipe.
    QTest::newRow("connection reset")
        << ConnectionLoss::ResetByTheServer
        << QStringList{"Socket Error # 10054\nConnection reset by peer.", brokenPipe, brokenPipe};
    // Once the reconnect is refused, all three ticks report the same text.
    QTest::newRow("no connection after a refused reconnect")
        << ConnectionLoss::RefusedReconnect << QStringList(3, "Not Connected.");
}

void FiringTest::failedWriteIsReportedEachTickAndTheFlightGoesOn()
{
    QFETCH(ConnectionLoss, loss);
    QFETCH(QStringList, reports);
    ConnectedWindow window;
    // From y 70 the upward shell steps to 40, then 10, then -20, which is past the top on the
    // third tick.
    window.Image1->setPosition({48, 70});
    QTest::mouseClick(window.Button4, Qt::LeftButton);
    ErrorBoxes boxes;
    window.loseTheConnection(loss);
    // Boxes raised while the connection is lost are counted here and left out of the comparison
    // below.
    const qsizetype reportsBefore = boxes.seen().size();

    // Emitting the timer's tick signal drives the window through its connection to that signal,
    // just as a running timer would.
    emit window.Timer2->tick();
    QVERIFY(window.Timer2->isEnabled());
    emit window.Timer2->tick();
    QVERIFY(window.Timer2->isEnabled());
    emit window.Timer2->tick();

    // The third step passes the top edge: that tick still tried to report.
    QVERIFY(!window.Timer2->isEnabled());
    QCOMPARE(window.Ellipse1->Position().y, -20.0f);
    QCOMPARE(boxes.texts().mid(reportsBefore), reports);
}

void FiringTest::ticksWhileErrorBoxesAreOpenLeaveTheWindowUsable()
{
    ConnectedWindow window;
    // From y 40 the shell steps to 10 and then to -20, so the flight makes two ticks and raises
    // two boxes.
    window.Image1->setPosition({48, 40});
    window.resetByTheServer();
    ErrorBoxes boxes(1500ms);

    // The first tick's box is still open when the second tick comes and fails too.
    QTest::mouseClick(window.Button4, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(boxes.seen().size(), 2, 6000);

    QVERIFY(!window.Timer2->isEnabled());
    QCOMPARE(window.Ellipse1->Position().y, -20.0f);
    // Once both boxes are counted, no modal widget is left, so the clicks below reach the window.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    // Stopping and firing again starts a new flight from the tank, which puts the shell back at y
    // 40.
    QTest::mouseClick(window.Button4, Qt::LeftButton);
    QVERIFY(window.Timer2->isEnabled());
    QCOMPARE(window.Ellipse1->Position().y, 40.0f);
}

QTEST_MAIN(FiringTest)
#include "tst_firing.moc"
