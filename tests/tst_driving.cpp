// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "error_boxes.h"
#include "window/unit2.h"
#include "window_fixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

using support::ConnectedWindow;
using support::ConnectionLoss;
using support::ErrorBoxes;
using support::ShownWindow;

using namespace std::chrono_literals;

class DrivingTest : public QObject {
    Q_OBJECT

private slots:
    void dialTurnsTheTankTowardsThePointer_data();
    void dialTurnsTheTankTowardsThePointer();
    void dialFiresAtTheReleaseOnlyWhenTheValueDiffersFromThePress();
    void dialTurnsOnlyForThePrimaryButton();
    void eachDriveTickStepsTheTankAndReportsIt_data();
    void eachDriveTickStepsTheTankAndReportsIt();
    void reportsThePlayerNumberAsItStandsAtTheTick_data();
    void reportsThePlayerNumberAsItStandsAtTheTick();
    void failedWriteStopsTheDriveSilentlyAfterTheStep_data();
    void failedWriteStopsTheDriveSilentlyAfterTheStep();
    void startTwiceKeepsTheScheduleAndStopEndsIt();
};

// The offset is measured from the dial's centre. The heading is the negated dial value brought
// into 0..360: -90 gives 90, 180 gives 180, 90 gives 270 and -45 gives 45.
void DrivingTest::dialTurnsTheTankTowardsThePointer_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<float>("dialValue");
    QTest::addColumn<double>("heading");

    QTest::newRow("right") << QPoint(30, 0) << -90.0f << 90.0;
    QTest::newRow("down") << QPoint(0, 30) << 180.0f << 180.0;
    QTest::newRow("left") << QPoint(-30, 0) << 90.0f << 270.0;
    QTest::newRow("up and right") << QPoint(20, -20) << -45.0f << 45.0;
    QTest::newRow("over the centre") << QPoint(0, 0) << -90.0f << 90.0;
    // A release far beyond the dial still takes the direction and ignores the distance.
    QTest::newRow("released far outside") << QPoint(290, 0) << -90.0f << 90.0;
}

void DrivingTest::dialTurnsTheTankTowardsThePointer()
{
    QFETCH(QPoint, offset);
    QFETCH(float, dialValue);
    QFETCH(double, heading);
    ShownWindow window;
    QSignalSpy changes(window.ArcDial1, &window::ArcDial::changed);

    window.dragDial(offset);

    QCOMPARE(window.ArcDial1->value(), dialValue);
    // The global heading and the tank's rotation must both follow the dial. The count of two is
    // one signal during the drag and one at the release.
    QCOMPARE(Unit2::u, heading);
    QCOMPARE(window.Image1->RotationAngle(), float(heading));
    QCOMPARE(changes.count(), 2); // once during the drag, once at the release
}

void DrivingTest::dialFiresAtTheReleaseOnlyWhenTheValueDiffersFromThePress()
{
    ShownWindow window;
    QSignalSpy changes(window.ArcDial1, &window::ArcDial::changed);
    const QPoint up = window.dialCentre() + QPoint(0, -30);
    const QPoint right = window.dialCentre() + QPoint(30, 0);

    // A press and a release without moving change nothing.
    window.press(up);
    window.release(up);
    QCOMPARE(changes.count(), 0);

    // A drag that comes back to where it started fires only while moving.
    window.press(up);
    window.moveTo(right);
    window.moveTo(up);
    window.release(up);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(window.ArcDial1->value(), 0.0f);
    QCOMPARE(Unit2::u, 0.0);
}

void DrivingTest::dialTurnsOnlyForThePrimaryButton()
{
    ShownWindow window;
    QSignalSpy changes(window.ArcDial1, &window::ArcDial::changed);
    const QPoint right = window.dialCentre() + QPoint(30, 0);

    // A right-button drag, a Left key press and one wheel notch of 120 must all leave the value at
    // 0. NoFocus also keeps key presses from reaching the dial.
    window.press(window.dialCentre(), Qt::RightButton);
    window.moveTo(right);
    window.release(right, Qt::RightButton);
    QTest::keyClick(window.ArcDial1, Qt::Key_Left);
    QWheelEvent wheel(QPointF(35, 35), window.ArcDial1->mapToGlobal(QPointF(35, 35)), {},
                      QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.ArcDial1, &wheel);

    QCOMPARE(changes.count(), 0);
    QCOMPARE(window.ArcDial1->value(), 0.0f);
    QCOMPARE(window.ArcDial1->focusPolicy(), Qt::NoFocus);
}

// Each line is the player number text, then x, a space, y, a semicolon, the heading and CRLF; the
// leading 1 is the player number. The tank starts at (48, 256) and each tick moves it 10 and then
// reports.
void DrivingTest::eachDriveTickStepsTheTankAndReportsIt_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QByteArrayList>("lines");

    QTest::newRow("heading 0") << QPoint(0, -30)
                               << QByteArrayList{"1048.0 246.0;0.0\r\n", "1048.0 236.0;0.0\r\n"};
    // At 45 degrees each tick adds about 7.07 to x and subtracts it from y: 48 + 7.07 = 55.07
    // shows as 55.1, and 256 − 7.07 = 248.93 shows as 248.9.
    QTest::newRow("heading 45") << QPoint(20, -20)
                                << QByteArrayList{"1055.1 248.9;45.0\r\n", "1062.1 241.9;45.0\r\n",
                                                  "1069.2 234.8;45.0\r\n"};
    // x passes 8 and reaches −2 with no clamp or wrap, so the fifth line reads "10-2.0".
    QTest::newRow("heading 270, past the left edge")
        << QPoint(-30, 0)
        << QByteArrayList{"1038.0 256.0;270.0\r\n", "1028.0 256.0;270.0\r\n",
                          "1018.0 256.0;270.0\r\n", "108.0 256.0;270.0\r\n",
                          "10-2.0 256.0;270.0\r\n"};
}

void DrivingTest::eachDriveTickStepsTheTankAndReportsIt()
{
    QFETCH(QPoint, offset);
    QFETCH(QByteArrayList, lines);
    ConnectedWindow window;

    window.dragDial(offset);
    // Only a tick sends a line, so steering alone leaves nothing to read within 100 ms.
    QCOMPARE(window.received(1, 100ms), QByteArray()); // steering alone sends nothing

    for (const QByteArray &line : lines) {
        // The handler is called directly, so each step follows at once with no wait for the
        // period.
        window.Timer1Timer();
        QCOMPARE(window.received(line.size()), line);
    }
}

// The player number text is sent as typed, including semicolons and spaces, and is never cut. Each
// UTF-16 unit that cannot be sent becomes "?", so Ж gives one and a character outside the BMP
// gives two.
void DrivingTest::reportsThePlayerNumberAsItStandsAtTheTick_data()
{
    QTest::addColumn<QString>("playerNumber");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("empty") << "" << QByteArray("048.0 246.0;0.0\r\n");
    QTest::newRow("two digits") << "12" << QByteArray("12048.0 246.0;0.0\r\n");
    QTest::newRow("semicolon and space") << "a; b" << QByteArray("a; b048.0 246.0;0.0\r\n");
    QTest::newRow("cyrillic") << "Ж" << QByteArray("?048.0 246.0;0.0\r\n");
    QTest::newRow("outside the BMP") << "\U0001F600" << QByteArray("??048.0 246.0;0.0\r\n");
    QTest::newRow("10,000 characters")
        << QString(10000, '7') << QByteArray(10000, '7') + "048.0 246.0;0.0\r\n";
}

void DrivingTest::reportsThePlayerNumberAsItStandsAtTheTick()
{
    QFETCH(QString, playerNumber);
    QFETCH(QByteArray, line);
    ConnectedWindow window;

    // The number is changed just before the tick, so the line must carry the box's text as it
    // stands at that moment.
    window.Edit2->setText(playerNumber);
    window.Timer1Timer();

    QCOMPARE(window.received(line.size()), line);
}

void DrivingTest::failedWriteStopsTheDriveSilentlyAfterTheStep_data()
{
    QTest::addColumn<ConnectionLoss>("loss");

    QTest::newRow("connection reset") << ConnectionLoss::ResetByTheServer;
    QTest::newRow("no connection after a refused reconnect") << ConnectionLoss::RefusedReconnect;
}

void DrivingTest::failedWriteStopsTheDriveSilentlyAfterTheStep()
{
    QFETCH(ConnectionLoss, loss);
    ConnectedWindow window;
    ErrorBoxes boxes;
    window.loseTheConnection(loss);
    // Boxes are counted after the loss, because losing the connection may itself report one. Only
    // boxes from the tick must be absent.
    const qsizetype reportsBefore = boxes.seen().size();
    window.Timer1->setEnabled(true);

    emit window.Timer1->tick();

    QVERIFY(!window.Timer1->isEnabled());
    // y at 246 shows the tank stepped once before the failed write stopped the timer. The 20 ms
    // wait lets any queued box appear before the count is checked.
    QCOMPARE(window.Image1->Position().y, 246.0f);
    QTest::qWait(20);
    QCOMPARE(boxes.seen().size(), reportsBefore);
}

void DrivingTest::startTwiceKeepsTheScheduleAndStopEndsIt()
{
    ConnectedWindow window;
    QElapsedTimer clock;

    clock.start();
    // The second Start at 400 ms must not restart the period. The first line must arrive between
    // 990 and 1300 ms, where a restart would push it past 1400.
    QTest::mouseClick(window.Button2, Qt::LeftButton);
    QTest::qWait(400);
    QTest::mouseClick(window.Button2, Qt::LeftButton);

    QCOMPARE(window.receivedLineWhileRunning(3s), "1048.0 246.0;0.0\r\n");
    QVERIFY2(clock.elapsed() >= 990 && clock.elapsed() < 1300,
             qPrintable(QString::number(clock.elapsed())));

    // A double Stop must leave nothing sent over the next 1200 ms and the timer disabled.
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    QTest::qWait(1200);
    QCOMPARE(window.received(1, 0ms), QByteArray());
    QVERIFY(!window.Timer1->isEnabled());
}

QTEST_MAIN(DrivingTest)
#include "tst_driving.moc"
