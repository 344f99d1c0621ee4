// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window/periodic_timer.h"
#include "window/rotated_ellipse.h"
#include "window/rotated_image.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Grabbed pixels are compared exactly against these colours, so each one must match the drawing's
// colours bit for bit.
const QColor kWhite(255, 255, 255);
const QColor kRed(237, 28, 36);
const QColor kBlack(0, 0, 0);
const QColor kFieldGrey(240, 240, 240);

// The tank as it must be drawn: a white canvas with these rectangles filled in order.
struct Piece {
    QColor colour;
    // The bounds are inclusive, so a piece from 4 to 25 covers 22 columns.
    int left, right, top, bottom; // inclusive
};
// Later pieces paint over earlier ones, so order matters. For example, red 7..22 inside black
// 4..25 leaves a black border three pixels wide on each side.
const Piece kTankPieces[] = {
    {kBlack, 4, 25, 12, 86},  {kRed, 7, 22, 15, 83},    {kBlack, 66, 89, 12, 87},
    {kRed, 69, 86, 15, 84},   {kBlack, 23, 68, 23, 77}, {kRed, 26, 65, 26, 74},
    {kBlack, 34, 57, 33, 64}, {kRed, 37, 54, 36, 61},   {kRed, 45, 47, 2, 34},
};

// Starts from white and lets the last piece that covers the pixel win. At (46, 20) only the last
// red piece covers it, so the result is red; at (0, 0) nothing does, so it stays white.
QColor expectedTankPixel(int x, int y)
{
    QColor colour = kWhite;
    for (const Piece &piece : kTankPieces)
        if (x >= piece.left && x <= piece.right && y >= piece.top && y <= piece.bottom)
            colour = piece.colour;
    return colour;
}

// A grey field with one control on it, drawn as the window would draw it.
struct Field : QWidget {
    Field()
    {
        // Auto-fill with the grey palette makes every pixel the control leaves unpainted read as
        // kFieldGrey.
        resize(200, 200);
        QPalette grey = palette();
        grey.setColor(QPalette::Window, kFieldGrey);
        setPalette(grey);
        setAutoFillBackground(true);
    }
    // Grabs the whole widget on every call, so a reading taken after a change shows the new state.
    QColor at(QPoint pixel) { return grab().toImage().pixelColor(pixel); }
};

} // namespace

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void tankPictureIsTheRectangleDrawing();
    void rotatedControlDrawsBeyondItsUnturnedBox();
    void rotationWithinATenThousandthOfADegreeChangesNothing();
    void shellMarkerIsARedEllipseWithABlackOutline();
    void timerKeepsItsScheduleAndStopsAtOnce();
};

void ControlsTest::tankPictureIsTheRectangleDrawing()
{
    const QImage picture(":/assets/tank.png");

    QCOMPARE(picture.size(), QSize(90, 89));
    // Stops at the first pixel that differs and names its coordinates.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y) != expectedTankPixel(x, y))
                QFAIL(qPrintable(QString("pixel (%1, %2) differs").arg(x).arg(y)));
    }
}

void ControlsTest::rotatedControlDrawsBeyondItsUnturnedBox()
{
    Field field;
    // A 30 by 30 tank placed at (85, 85) is centred on (100, 100). The point 19 above the centre
    // is (100, 81), four pixels above the unturned top edge at 85.
    window::RotatedImage tank(QPixmap(":/assets/tank.png"), {30, 30}, &field);
    tank.setPosition({85, 85});
    const QPoint centre(100, 100);
    const QPoint aboveTheBox = centre + QPoint(0, -19);

    QCOMPARE(field.at(aboveTheBox), kFieldGrey);
    QCOMPARE(field.at(centre), kRed);

    // Turned by 45 degrees, a corner of the white canvas reaches above the unturned box.
    tank.setRotationAngle(45);
    QCOMPARE(field.at(aboveTheBox), kWhite);
    QCOMPARE(field.at(centre), kRed);
}

void ControlsTest::rotationWithinATenThousandthOfADegreeChangesNothing()
{
    QWidget parent;
    window::RotatedEllipse shell(Qt::red, {10, 15}, &parent);

    // A change of 0.0001 from 0 is dropped, while 0.0002 is kept, as is a full 90.
    shell.setRotationAngle(0.0001f);
    QCOMPARE(shell.RotationAngle(), 0.0f);
    shell.setRotationAngle(0.0002f);
    QCOMPARE(shell.RotationAngle(), 0.0002f);
    shell.setRotationAngle(90.0f);
    QCOMPARE(shell.RotationAngle(), 90.0f);
}

void ControlsTest::shellMarkerIsARedEllipseWithABlackOutline()
{
    Field field;
    // A 10 by 15 ellipse at (50, 50) spans x 50..59 and y 50..64. Its centre (55, 57) has the fill
    // colour, and the midpoints of its left and top edges are dark outline. The box corner and the
    // first column past the box stay grey.
    window::RotatedEllipse shell(QColor(248, 31, 31), {10, 15}, &field);
    shell.setPosition({50, 50});

    QCOMPARE(field.at({55, 57}), QColor(248, 31, 31));
    QVERIFY(field.at({50, 57}).lightness() < 100);
    QVERIFY(field.at({55, 50}).lightness() < 100);
    QCOMPARE(field.at({50, 50}), kFieldGrey);
    QCOMPARE(field.at({60, 57}), kFieldGrey);
}

void ControlsTest::timerKeepsItsScheduleAndStopsAtOnce()
{
    window::PeriodicTimer timer(200ms, nullptr);
    QSignalSpy ticks(&timer, &window::PeriodicTimer::tick);
    QElapsedTimer clock;

    // Enabling an enabled timer does not restart its period.
    clock.start();
    // The second enable comes at 100 ms. Had it restarted the period, the tick would land near 300
    // ms; the 260 ms bound leaves slack yet fails that case.
    timer.setEnabled(true);
    QTest::qWait(100);
    timer.setEnabled(true);
    QVERIFY(ticks.wait(1000));
    QVERIFY2(clock.elapsed() < 260, qPrintable(QString::number(clock.elapsed())));

    // Disabled, it ticks no more.
    timer.setEnabled(false);
    QVERIFY(!timer.isEnabled());
    // 400 ms is two periods, so a timer still running would have ticked.
    QVERIFY(!ticks.wait(400));

    // Enabled again, it starts a new period.
    clock.restart();
    timer.setEnabled(true);
    QVERIFY(ticks.wait(1000));
    // The 195 ms bound allows a few milliseconds of timer slack. A count of two means one tick for
    // each enable.
    QVERIFY2(clock.elapsed() >= 195, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(ticks.count(), 2);
}

QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"
