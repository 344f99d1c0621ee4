// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "core/field_geometry.h"
#include "field/changed_tiles.h"
#include "field/label_nudge.h"
#include "field/round_result_layout.h"
#include "views/round_result_text.h"

#include <QtTest>

using Boxes = std::vector<QRectF>;
using Nudges = std::vector<double>;

using Players = std::vector<game::RoundPlayer>;

using Rects = std::vector<QRect>;
using OptionalRects = std::optional<Rects>;

class FieldDrawingTest : public QObject {
    Q_OBJECT

private slots:
    void labelsMoveApartByTheLeastSteps_data();
    void labelsMoveApartByTheLeastSteps();
    void changesAreRepaintedInRowsOfTiles_data();
    void changesAreRepaintedInRowsOfTiles();
    void roundResultNamesTheWinnersAndEveryonesPoints_data();
    void roundResultNamesTheWinnersAndEveryonesPoints();
    void roundResultIsNeverCut_data();
    void roundResultIsNeverCut();
};

namespace {

// The label height, and also the unit of every nudge.
constexpr double kStep = 14;

QRectF label(double x, double y, double width = 20)
{
    return {x, y, width, kStep};
}

} // namespace

// Nudges are vertical offsets in whole steps, and in every row the first label stays in place.
// Touching edges, such as x = 20 against a label that starts at 20, do not count as overlap.
void FieldDrawingTest::labelsMoveApartByTheLeastSteps_data()
{
    QTest::addColumn<Boxes>("wanted");
    QTest::addColumn<int>("maxSteps");
    QTest::addColumn<Nudges>("nudges");

    QTest::newRow("apart or only touching: none moves")
        << Boxes{label(0, 0), label(20, 0), label(0, kStep), label(100, 100)} << 2
        << Nudges{0, 0, 0, 0};
    // On one spot the tries go one step below, then one above, then two below: 0, 14, −14, 28.
    QTest::newRow("on one spot: below, then above, then further")
        << Boxes{label(0, 0), label(0, 0), label(0, 0), label(0, 0)} << 2
        << Nudges{0, kStep, -kStep, 2 * kStep};
    QTest::newRow("partly over the first: a whole step")
        << Boxes{label(0, 0), label(10, 5)} << 2 << Nudges{0, kStep};
    // The spot below is taken by the second label, which overlaps x 5..25, so the third label goes
    // above.
    QTest::newRow("below taken: above")
        << Boxes{label(0, 0), label(0, kStep), label(5, 0)} << 2 << Nudges{0, 0, -kStep};
    // With maxSteps 1 the fourth label has no free spot within one step, so it keeps 0 and
    // overlaps.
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

// The view is 10 tiles by 4. A result of nullopt means the whole view, while an empty list means
// nothing to repaint.
void FieldDrawingTest::changesAreRepaintedInRowsOfTiles_data()
{
    constexpr int tile = field::kChangedTile;
    QTest::addColumn<QRect>("view");
    QTest::addColumn<Rects>("changed");
    QTest::addColumn<OptionalRects>("tiles");

    const QRect view(0, 0, 10 * tile, 4 * tile);
    QTest::newRow("one pixel: its tile")
        << view << Rects{{tile + 5, 5, 1, 1}} << OptionalRects(Rects{{tile, 0, tile, tile}});
    // Pixels from tile−1 to 3·tile−2 span columns 0 to 2, and rows tile−1 and tile span rows 0 and
    // 1. That gives two runs, each three tiles wide.
    QTest::newRow("across tiles: each row's run as one")
        << view << Rects{{tile - 1, tile - 1, 2 * tile, 2}}
        << OptionalRects(Rects{{0, 0, 3 * tile, tile}, {0, tile, 3 * tile, tile}});
    QTest::newRow("apart in a row: a run each")
        << view << Rects{{0, 0, 1, 1}, {5 * tile, 0, 1, 1}}
        << OptionalRects(Rects{{0, 0, tile, tile}, {5 * tile, 0, tile, tile}});
    // The view is tile+10 wide, so the second tile is cut to 10 pixels.
    QTest::newRow("the last tile, cut at the view's edge")
        << QRect(0, 0, tile + 10, tile) << Rects{{tile + 1, 1, 50, 50}}
        << OptionalRects(Rects{{tile, 0, 10, tile}});
    QTest::newRow("beyond the view: nothing")
        << view << Rects{{-50, -50, 10, 10}} << OptionalRects(Rects{});
    // Six full columns of four rows make 24 of the 40 tiles, which is more than half.
    QTest::newRow("more than half of the view: all of it")
        << view << Rects{{0, 0, 6 * tile, 4 * tile}} << OptionalRects();
    // The count alone triggers this: the rectangles are all the same pixel.
    QTest::newRow("too many places: all of it")
        << view << Rects(field::kMostChangedPlaces + 1, {0, 0, 1, 1}) << OptionalRects();
}

void FieldDrawingTest::changesAreRepaintedInRowsOfTiles()
{
    QFETCH(QRect, view);
    QFETCH(Rects, changed);
    QFETCH(OptionalRects, tiles);

    QCOMPARE(field::changedTiles(view, changed), tiles);
}

void FieldDrawingTest::roundResultNamesTheWinnersAndEveryonesPoints_data()
{
    QTest::addColumn<Players>("players");
    QTest::addColumn<QString>("winners");
    QTest::addColumn<QString>("standings");
    QTest::addColumn<std::optional<int>>("winnerColour");

    // By position, each player holds a connection id, number text, colour, points and a winner
    // flag. A winner colour is given only for a lone winner, and an empty number shows as "".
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
    // Nine winners are counted rather than named, while the standings still list each of them.
    QTest::newRow("a tie of nine: counted, the standings name them")
        << Players(9, {1, "7", 2, 1, true}) << "9 players win with 1 point each"
        << QStringList(9, "7: 1").join(" · ") << std::optional<int>();
    QTest::newRow("nobody scored") << Players{{1, "7", 2, 0, false}} << "Round over: nobody scored"
                                   << "7: 0" << std::optional<int>();
    QTest::newRow("nobody played") << Players{} << "Round over: nobody played"
                                   << "" << std::optional<int>();
    // Each unprintable character, here 0x01 and a line feed, becomes U+FFFD.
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

namespace {

// `count` players with numbers of ten digits, the first with the most points.
Players playersWithLongNumbers(int count)
{
    // Numbers run up from 1000000000, and colours cycle 0..9. Points fall from 11 and are clamped
    // at 0, so the 12th player on has 0 and only the first wins.
    Players players;
    for (int i = 0; i < count; ++i)
        players.push_back({game::ConnectionId(i + 1), std::to_string(1000000000 + i), i % 10,
                           std::uint64_t(std::max(0, 11 - i)), i == 0});
    return players;
}

} // namespace

void FieldDrawingTest::roundResultIsNeverCut_data()
{
    QTest::addColumn<Players>("players");
    QTest::addColumn<bool>("uncut");

    QTest::newRow("ten players") << playersWithLongNumbers(10) << true;
    QTest::newRow("sixty-four") << playersWithLongNumbers(64) << true;
    // Only this crowd is expected to end in an "and N more" line.
    QTest::newRow("a crowd too large for the field, counted at the end")
        << playersWithLongNumbers(1000) << false;
    QTest::newRow("nobody played") << Players{} << true;
}

// Every player's points, in the result's order, on lines that fit the panel, in a panel on the
// field; only a crowd beyond any type's reach ends in how many more played.
void FieldDrawingTest::roundResultIsNeverCut()
{
    QFETCH(Players, players);
    QFETCH(bool, uncut);

    const views::RoundResultText text = views::roundResultText({{}, players});
    const field::RoundResultLayout layout = field::layOutRoundResult(text);
    const QRectF field(0, 0, core::kFieldWidth, core::kFieldHeight);
    QVERIFY(field.contains(layout.panel));
    QStringList standings;
    // Each line must start at or below the previous line's bottom, so lines keep their order and
    // never overlap.
    double below = layout.panel.top();
    for (const field::RoundResultLayout::Line &line : layout.lines) {
        // The width is measured in the line's own font, so the text fits its box uncut. The
        // ellipsis check rules out elided text.
        QVERIFY2(QFontMetricsF(line.font).horizontalAdvance(line.text) <= line.box.width(),
                 qPrintable(line.text));
        QVERIFY(layout.panel.contains(line.box));
        QVERIFY(line.box.top() >= below);
        below = line.box.bottom();
        QVERIFY2(line.font.pixelSize() >= 7, qPrintable(line.text));
        QVERIFY(!line.text.contains(QChar(0x2026)));
        // Standings lines are split at the separator and collected in order, so together they must
        // rebuild standingsOfEach.
        if (line.part == field::RoundResultLayout::Part::Standings)
            standings << line.text.split(views::kStandingsSeparator);
    }
    QCOMPARE(layout.lines.front().text, "Round over");
    if (uncut) {
        QCOMPARE(standings, text.standingsOfEach);
        return;
    }
    // In the cut case the last piece is "and N more", where N is the number of players minus the
    // entries shown. The shown entries must be a prefix of standingsOfEach.
    const QString more = standings.takeLast();
    QCOMPARE(standings, text.standingsOfEach.mid(0, standings.size()));
    QCOMPARE(more, QString("and %1 more").arg(players.size() - std::size_t(standings.size())));
}

QTEST_MAIN(FieldDrawingTest)
#include "tst_field_drawing.moc"
