// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/label_nudge.h"
#include "views/round_result_text.h"

#include <QtTest>

using Boxes = std::vector<QRectF>;
using Nudges = std::vector<double>;

using Players = std::vector<game::RoundPlayer>;

class FieldDrawingTest : public QObject {
    Q_OBJECT

private slots:
    void labelsMoveApartByTheLeastSteps_data();
    void labelsMoveApartByTheLeastSteps();
    void roundResultNamesTheWinnersAndEveryonesPoints_data();
    void roundResultNamesTheWinnersAndEveryonesPoints();
};

namespace {

constexpr double kStep = 14;

QRectF label(double x, double y, double width = 20)
{
    return {x, y, width, kStep};
}

} // namespace

void FieldDrawingTest::labelsMoveApartByTheLeastSteps_data()
{
    QTest::addColumn<Boxes>("wanted");
    QTest::addColumn<int>("maxSteps");
    QTest::addColumn<Nudges>("nudges");

    QTest::newRow("apart or only touching: none moves")
        << Boxes{label(0, 0), label(20, 0), label(0, kStep), label(100, 100)} << 2
        << Nudges{0, 0, 0, 0};
    QTest::newRow("on one spot: below, then above, then further")
        << Boxes{label(0, 0), label(0, 0), label(0, 0), label(0, 0)} << 2
        << Nudges{0, kStep, -kStep, 2 * kStep};
    QTest::newRow("partly over the first: a whole step")
        << Boxes{label(0, 0), label(10, 5)} << 2 << Nudges{0, kStep};
    QTest::newRow("below taken: above")
        << Boxes{label(0, 0), label(0, kStep), label(5, 0)} << 2 << Nudges{0, 0, -kStep};
    QTest::newRow("no room within reach: stays, overlapping")
        << Boxes{label(0, 0), label(0, 0), label(0, 0), label(0, 0)} << 1
        << Nudges{0, kStep, -kStep, 0};
    QTest::newRow("a long label against a short one beyond a cell")
        << Boxes{label(0, 0, 60), label(50, 0)} << 2 << Nudges{0, kStep};
    QTest::newRow("none") << Boxes{} << 2 << Nudges{};
}

void FieldDrawingTest::labelsMoveApartByTheLeastSteps()
{
    QFETCH(Boxes, wanted);
    QFETCH(int, maxSteps);
    QFETCH(Nudges, nudges);

    QCOMPARE(field::labelNudges(wanted, kStep, maxSteps), nudges);
}

void FieldDrawingTest::roundResultNamesTheWinnersAndEveryonesPoints_data()
{
    QTest::addColumn<Players>("players");
    QTest::addColumn<QString>("winners");
    QTest::addColumn<QString>("standings");
    QTest::addColumn<std::optional<int>>("winnerColour");

    QTest::newRow("one winner, in their colour")
        << Players{{1, "3", 4, 5, true}, {2, "1", 0, 2, false}, {3, "", 1, 0, false}}
        << "3 wins with 5 points"
        << R"(3: 5 · 1: 2 · "": 0)" << std::optional<int>(4);
    QTest::newRow("a tie at one point")
        << Players{{1, "7", 2, 1, true}, {2, "8", 3, 1, true}} << "7 and 8 win with 1 point each"
        << "7: 1 · 8: 1" << std::optional<int>();
    QTest::newRow("a tie of three")
        << Players{{1, "7", 2, 2, true}, {2, "8", 3, 2, true}, {3, "9", 5, 2, true}}
        << "7, 8 and 9 win with 2 points each"
        << "7: 2 · 8: 2 · 9: 2" << std::optional<int>();
    QTest::newRow("nobody scored") << Players{{1, "7", 2, 0, false}} << "Round over: nobody scored"
                                   << "7: 0" << std::optional<int>();
    QTest::newRow("nobody played") << Players{} << "Round over: nobody played"
                                   << "" << std::optional<int>();
    QTest::newRow("a number that is not printable")
        << Players{{1, "\x01\n", 0, 1, true}} << "\uFFFD\uFFFD wins with 1 point"
        << "\uFFFD\uFFFD: 1" << std::optional<int>(0);
}

void FieldDrawingTest::roundResultNamesTheWinnersAndEveryonesPoints()
{
    QFETCH(Players, players);
    QFETCH(QString, winners);
    QFETCH(QString, standings);
    QFETCH(std::optional<int>, winnerColour);

    const views::RoundResultText text = views::roundResultText({{}, players});
    QCOMPARE(text.winners, winners);
    QCOMPARE(text.standings, standings);
    QCOMPARE(text.winnerColour, winnerColour);
}

QTEST_APPLESS_MAIN(FieldDrawingTest)
#include "tst_field_drawing.moc"
