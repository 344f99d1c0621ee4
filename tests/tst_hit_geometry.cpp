// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/hit_geometry.h"
#include "game/shapes.h"

#include <QtTest>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>

Q_DECLARE_METATYPE(game::Point)
Q_DECLARE_METATYPE(game::TurnedBox)

namespace {

constexpr double kTolerance = 1e-9;
constexpr double kNoContact = -1;
const double kLargestFloat = std::numeric_limits<float>::max();

// The shell's marker is 10 x 15: its ellipse's semi-axes are 5 across and 7.5 along.
constexpr game::Point kShellHalfSize{5, 7.5};

game::Point shellTopLeft(game::Point centre)
{
    return {centre.x - kShellHalfSize.x, centre.y - kShellHalfSize.y};
}

// The fraction at which the ellipse, moving along its long axis past a corner that lies
// `offCentre` beside the line of its centre, first reaches the corner: the corner is then
// semiAlong * sqrt(1 - (offCentre / semiAcross)^2) ahead of the centre.
double reachesCorner(double startToCorner, double stepLength, double offCentre, double semiAcross,
                     double semiAlong)
{
    const double ahead = semiAlong * std::sqrt(1 - std::pow(offCentre / semiAcross, 2));
    return (startToCorner - ahead) / stepLength;
}

QByteArray describe(std::optional<double> fraction)
{
    return fraction ? QByteArray::number(*fraction, 'g', 17) : QByteArray("no contact");
}

} // namespace

class HitGeometryTest : public QObject {
    Q_OBJECT

private slots:
    void touchesFirstWhereTheSweptEllipseMeetsTheBox_data();
    void touchesFirstWhereTheSweptEllipseMeetsTheBox();
    void theNearerOfTwoTanksIsTouchedEarlier();
    void valuesWithoutAnAnswerTouchNothing_data();
    void valuesWithoutAnAnswerTouchNothing();
};

void HitGeometryTest::touchesFirstWhereTheSweptEllipseMeetsTheBox_data()
{
    QTest::addColumn<game::Point>("from");
    QTest::addColumn<game::Point>("to");
    QTest::addColumn<double>("shellAngle");
    QTest::addColumn<game::TurnedBox>("tank");
    QTest::addColumn<double>("fraction");

    // Most rows aim at this tank: x and y from 100 to 130, centre (115, 115). "from" and "to" are
    // the shell's centres at two reports, 30 pixels apart unless said otherwise.
    const game::TurnedBox tank = game::tankBox({100, 100}, 0);
    const game::TurnedBox turnedTank = game::tankBox({100, 100}, 45);
    // Turned 45 degrees, the tank is a diamond whose corners lie 15 * sqrt(2) from its centre.
    const double diamondCorner = 115 + 15 * std::numbers::sqrt2;

    // The tip of the ellipse, 7.5 above its centre, moves from 160 to 130 and meets the bottom
    // edge at 145.
    QTest::newRow("head-on, half way along the step")
        << game::Point{115, 167.5} << game::Point{115, 137.5} << 0.0 << game::tankBox({100, 115}, 0)
        << 0.5;

    // Flying up beside the right edge (x = 130), whose corner (130, 130) lies 17.5 ahead of the
    // start; tangency puts the centre 5 to the right of the edge.
    const double grazing = reachesCorner(17.5, 30, 4.99, 5, 7.5);
    QTest::newRow("graze just touching")
        << game::Point{134.99, 147.5} << game::Point{134.99, 117.5} << 0.0 << tank << grazing;
    QTest::newRow("graze just missing")
        << game::Point{135.01, 147.5} << game::Point{135.01, 117.5} << 0.0 << tank << kNoContact;

    // Flying up and to the right past the corner (130, 130), whose distance from the line of the
    // centre is `off`; the centre passes nearest to the corner half way.
    const auto diagonalPast = [](double off) {
        const double alongStep = 15 / std::numbers::sqrt2;
        const double beside = 130 + off / std::numbers::sqrt2;
        return std::pair{game::Point{beside - alongStep, beside + alongStep},
                         game::Point{beside + alongStep, beside - alongStep}};
    };
    const auto [touchingFrom, touchingTo] = diagonalPast(4.99);
    const auto [missingFrom, missingTo] = diagonalPast(5.01);
    QTest::newRow("diagonally past a corner, touching")
        << touchingFrom << touchingTo << 45.0 << tank << reachesCorner(15, 30, 4.99, 5, 7.5);
    QTest::newRow("diagonally past a corner, missing")
        << missingFrom << missingTo << 45.0 << tank << kNoContact;
    // The diamond has no corner there: its edge lies 15 from its centre, the line 26.2.
    QTest::newRow("turned 45, the grazed corner is gone")
        << touchingFrom << touchingTo << 45.0 << turnedTank << kNoContact;

    // Flying up with the centre at x = 140: the ellipse reaches left to 135, clear of the
    // unturned box but not of the diamond's right corner (diamondCorner, 115).
    QTest::newRow("turned 45, a corner reaches out: unturned")
        << game::Point{140, 137.5} << game::Point{140, 107.5} << 0.0 << tank << kNoContact;
    const double rightCorner = reachesCorner(137.5 - 115, 30, 140 - diamondCorner, 5, 7.5);
    QTest::newRow("turned 45, a corner reaches out: turned")
        << game::Point{140, 137.5} << game::Point{140, 107.5} << 0.0 << turnedTank << rightCorner;
    QTest::newRow("turned -315 is turned 45")
        << game::Point{140, 137.5} << game::Point{140, 107.5} << 0.0
        << game::tankBox({100, 100}, -315) << rightCorner;
    // A naive turn through radians would land anywhere; the grazing margin is 0.01 pixel.
    QTest::newRow("turned a huge number of whole turns is unturned")
        << game::Point{134.99, 147.5} << game::Point{134.99, 117.5} << 0.0
        << game::tankBox({100, 100}, 360 * std::ldexp(1.0, 100)) << grazing;

    // Flying right below the diamond's bottom corner (115, diamondCorner) with the centre at
    // y = 141; turned 90, the ellipse is 15 long and 10 high. It overlaps the diamond half way,
    // but at neither report.
    QTest::newRow("touches between two reports and at neither")
        << game::Point{100, 141} << game::Point{130, 141} << 90.0 << turnedTank
        << reachesCorner(15, 30, 141 - diamondCorner, 5, 7.5);

    // Flying up with the centre 6.5 right of the edge: unturned, the ellipse reaches 5 to its
    // side and misses; turned 90, it reaches 7.5 and touches.
    const double wideGraze = reachesCorner(17.5, 30, 6.5, 7.5, 5);
    QTest::newRow("shell unturned, narrow")
        << game::Point{136.5, 147.5} << game::Point{136.5, 117.5} << 0.0 << tank << kNoContact;
    QTest::newRow("shell turned 90, wide")
        << game::Point{136.5, 147.5} << game::Point{136.5, 117.5} << 90.0 << tank << wideGraze;
    QTest::newRow("shell turned 450 is turned 90")
        << game::Point{136.5, 147.5} << game::Point{136.5, 117.5} << 450.0 << tank << wideGraze;

    QTest::newRow("standing still, exactly touching")
        << game::Point{135, 115} << game::Point{135, 115} << 0.0 << tank << 0.0;
    QTest::newRow("standing still, apart")
        << game::Point{135.01, 115} << game::Point{135.01, 115} << 0.0 << tank << kNoContact;
    QTest::newRow("starts inside, moving away")
        << game::Point{115, 115} << game::Point{115, 200} << 0.0 << tank << 0.0;
    // The marker's box overlaps the tank's corner (130, 130); its ellipse keeps off it.
    QTest::newRow("boxes overlap, the ellipse does not")
        << game::Point{134, 136.5} << game::Point{134, 136.5} << 0.0 << tank << kNoContact;

    // Reports carry 32-bit floats. Flying down across the tank at the origin, the ellipse's tip
    // meets its top edge 7.5 before the centre reaches 0: half way, to double precision.
    QTest::newRow("across the whole float range")
        << game::Point{15, -kLargestFloat} << game::Point{15, kLargestFloat} << 180.0
        << game::tankBox({0, 0}, 0) << 0.5;
    QTest::newRow("tank at the end of the float range")
        << game::Point{115, 147.5} << game::Point{115, 117.5} << 0.0
        << game::tankBox({kLargestFloat, kLargestFloat}, 0) << kNoContact;
}

void HitGeometryTest::touchesFirstWhereTheSweptEllipseMeetsTheBox()
{
    QFETCH(game::Point, from);
    QFETCH(game::Point, to);
    QFETCH(double, shellAngle);
    QFETCH(game::TurnedBox, tank);
    QFETCH(double, fraction);

    const std::optional<double> contact =
        game::firstContact(game::shellBox(shellTopLeft(from), shellAngle), shellTopLeft(to), tank);

    const std::optional<double> expected =
        fraction == kNoContact ? std::nullopt : std::optional(fraction);
    const QByteArray message = "got " + describe(contact) + ", expected " + describe(expected);
    QVERIFY2(expected ? contact && std::abs(*contact - *expected) <= kTolerance : !contact,
             message.constData());
}

void HitGeometryTest::theNearerOfTwoTanksIsTouchedEarlier()
{
    // Flying up 150 pixels through two tanks, one above the other.
    const game::TurnedBox marker = game::shellBox(shellTopLeft({115, 267.5}), 0);
    const game::Point end = shellTopLeft({115, 117.5});

    const std::optional<double> nearer =
        game::firstContact(marker, end, game::tankBox({100, 200}, 0));
    const std::optional<double> further =
        game::firstContact(marker, end, game::tankBox({100, 100}, 0));

    QVERIFY(nearer && further);
    QCOMPARE_LT(*nearer, *further);
}

void HitGeometryTest::valuesWithoutAnAnswerTouchNothing_data()
{
    QTest::addColumn<game::TurnedBox>("marker");
    QTest::addColumn<game::Point>("markerEnd");
    QTest::addColumn<game::TurnedBox>("tank");

    // Each row spoils one value of a head-on hit.
    const game::TurnedBox marker = game::shellBox({110, 160}, 0);
    const game::Point end{110, 130};
    const game::TurnedBox tank = game::tankBox({100, 115}, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();

    QTest::newRow("tank at no number") << marker << end << game::tankBox({nan, 115}, 0);
    QTest::newRow("tank turned by no number") << marker << end << game::tankBox({100, 115}, nan);
    QTest::newRow("tank turned infinitely") << marker << end << game::tankBox({100, 115}, infinity);
    QTest::newRow("shell ends infinitely far") << marker << game::Point{110, -infinity} << tank;
    QTest::newRow("shell of no width") << game::TurnedBox{{110, 160}, 0, 15, 0} << end << tank;
}

void HitGeometryTest::valuesWithoutAnAnswerTouchNothing()
{
    QFETCH(game::TurnedBox, marker);
    QFETCH(game::Point, markerEnd);
    QFETCH(game::TurnedBox, tank);

    const std::optional<double> contact = game::firstContact(marker, markerEnd, tank);

    QVERIFY2(!contact, ("got " + describe(contact)).constData());
}

QTEST_GUILESS_MAIN(HitGeometryTest)
#include "tst_hit_geometry.moc"
