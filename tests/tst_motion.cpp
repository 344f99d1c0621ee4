// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "core/field_bounds.h"
#include "core/heading.h"
#include "core/motion.h"

#include <QtTest>

class MotionTest : public QObject {
    Q_OBJECT

private slots:
    void stepsExactlyAlongTheAxes_data();
    void stepsExactlyAlongTheAxes();
    void accumulatesFromTheStoredFloatsAtHeading45();
    void headingFollowsTheDialValue_data();
    void headingFollowsTheDialValue();
    void passesAnEdgeOnlyStrictlyBeyondIt_data();
    void passesAnEdgeOnlyStrictlyBeyondIt();
};

void MotionTest::stepsExactlyAlongTheAxes_data()
{
    // A step from (48, 256) along heading in degrees for distance, with the point it should reach.
    QTest::addColumn<double>("heading");
    QTest::addColumn<int>("distance");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");

    // Heading 0 points up, and y grows downward, so y goes from 256 to 246. Heading 90 adds to x.
    QTest::newRow("tank up") << 0.0 << 10 << 48.0f << 246.0f;
    QTest::newRow("tank right") << 90.0 << 10 << 58.0f << 256.0f;
    QTest::newRow("tank down") << 180.0 << 10 << 48.0f << 266.0f;
    QTest::newRow("tank left") << 270.0 << 10 << 38.0f << 256.0f;
    // A shell moves 30 per step, so going up takes y from 256 to 226.
    QTest::newRow("shell up") << 0.0 << 30 << 48.0f << 226.0f;
    QTest::newRow("shell left") << 270.0 << 30 << 18.0f << 256.0f;
}

void MotionTest::stepsExactlyAlongTheAxes()
{
    QFETCH(double, heading);
    QFETCH(int, distance);
    QFETCH(float, x);
    QFETCH(float, y);

    const core::FieldPoint to = core::motionStep({48.0f, 256.0f}, heading, distance);

    QCOMPARE(to.x, x);
    QCOMPARE(to.y, y);
}

void MotionTest::accumulatesFromTheStoredFloatsAtHeading45()
{
    // Each step adds 10·sin45 ≈ 7.0710678 to x and takes it from y, for example 48 + 7.0710678 =
    // 55.0710678.
    const core::FieldPoint expected[] = {
        {55.071067810058594f, 248.92892456054688f},
        {62.14213562011719f, 241.85784912109375f},
        {69.21320343017578f, 234.78677368164062f},
    };

    core::FieldPoint at{48.0f, 256.0f};
    for (const core::FieldPoint &next : expected) {
        // Each result is fed back in as the next start, so float rounding carries from one step to
        // the next.
        at = core::motionStep(at, 45.0, 10);
        QCOMPARE(at.x, next.x);
        QCOMPARE(at.y, next.y);
    }
}

void MotionTest::headingFollowsTheDialValue_data()
{
    QTest::addColumn<float>("dialValue");
    QTest::addColumn<double>("heading");

    // The heading is 360 minus the dial value, kept in [0, 360). A dial of -90 gives 450, which
    // wraps to 90, and a dial of 0 gives 0, not 360.
    QTest::newRow("up") << 0.0f << 0.0;
    QTest::newRow("right") << -90.0f << 90.0;
    QTest::newRow("down") << 180.0f << 180.0;
    QTest::newRow("left") << 90.0f << 270.0;
    QTest::newRow("just left of up") << 0.5f << 359.5;
    // 360 - V in double keeps every bit of the float: no rounding to a float heading.
    QTest::newRow("tiny") << 1e-7f << 360.0 - double(1e-7f);
}

void MotionTest::headingFollowsTheDialValue()
{
    QFETCH(float, dialValue);
    QFETCH(double, heading);

    QCOMPARE(core::headingFromDialValue(dialValue), heading);
}

void MotionTest::passesAnEdgeOnlyStrictlyBeyondIt_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<bool>("passed");

    // The field is 390 by 510, as passed below. A point on an edge, or anywhere inside, has not
    // passed it.
    QTest::newRow("inside") << 48.0f << 256.0f << false;
    QTest::newRow("on the left edge") << 0.0f << 100.0f << false;
    QTest::newRow("on the top edge") << 100.0f << 0.0f << false;
    QTest::newRow("on the right edge") << 390.0f << 100.0f << false;
    QTest::newRow("on the bottom edge") << 100.0f << 510.0f << false;
    QTest::newRow("left") << -0.001f << 100.0f << true;
    // -14 is well above the top edge, and any negative y counts as passed.
    QTest::newRow("above") << 100.0f << -14.0f << true;
    QTest::newRow("right") << 390.001f << 100.0f << true;
    QTest::newRow("below") << 100.0f << 510.001f << true;
}

void MotionTest::passesAnEdgeOnlyStrictlyBeyondIt()
{
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(bool, passed);

    QCOMPARE(core::hasPassedAnEdge({x, y}, 390, 510), passed);
}

QTEST_GUILESS_MAIN(MotionTest)
#include "tst_motion.moc"
