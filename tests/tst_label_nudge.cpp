// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/label_nudge.h"

#include <QtTest>

using Boxes = std::vector<QRectF>;
using Nudges = std::vector<double>;

// Each row gives the boxes where labels would be drawn and the vertical offset each one is given,
// in the same order.
class LabelNudgeTest : public QObject {
    Q_OBJECT

private slots:
    void labelsMoveApartByTheLeastSteps_data();
    void labelsMoveApartByTheLeastSteps();
};

namespace {

// Equal to each label's height, so one step moves a label exactly clear of the label it
// overlapped.
constexpr double kStep = 14;

// A label of one step's height at (x, y). Its default width is 20, so labels 20 apart only touch.
QRectF label(double x, double y, double width = 20)
{
    return {x, y, width, kStep};
}

} // namespace

void LabelNudgeTest::labelsMoveApartByTheLeastSteps_data()
{
    QTest::addColumn<Boxes>("wanted");
    QTest::addColumn<int>("maxSteps");
    QTest::addColumn<Nudges>("nudges");

    QTest::newRow("apart or only touching: none moves")
        << Boxes{label(0, 0), label(20, 0), label(0, kStep), label(100, 100)} << 2
        << Nudges{0, 0, 0, 0};
    // Four labels on one spot take 0, one step down, one step up, then two steps down: down is
    // tried before up at each distance.
    QTest::newRow("on one spot: below, then above, then further")
        << Boxes{label(0, 0), label(0, 0), label(0, 0), label(0, 0)} << 2
        << Nudges{0, kStep, -kStep, 2 * kStep};
    QTest::newRow("partly over the first: a whole step")
        << Boxes{label(0, 0), label(10, 5)} << 2 << Nudges{0, kStep};
    QTest::newRow("below taken: above")
        << Boxes{label(0, 0), label(0, kStep), label(5, 0)} << 2 << Nudges{0, 0, -kStep};
    // With only one step of reach, the fourth label finds no free place and keeps offset 0, still
    // overlapping.
    QTest::newRow("no room within reach: stays, overlapping")
        << Boxes{label(0, 0), label(0, 0), label(0, 0), label(0, 0)} << 1
        << Nudges{0, kStep, -kStep, 0};
    // The 60-wide label spans x 0 to 60 and overlaps the short one that starts at 50.
    QTest::newRow("a long label against a short one beyond a cell")
        << Boxes{label(0, 0, 60), label(50, 0)} << 2 << Nudges{0, kStep};
    QTest::newRow("none") << Boxes{} << 2 << Nudges{};
}

void LabelNudgeTest::labelsMoveApartByTheLeastSteps()
{
    QFETCH(Boxes, wanted);
    QFETCH(int, maxSteps);
    QFETCH(Nudges, nudges);

    QCOMPARE(field::labelNudges(wanted, kStep, maxSteps), nudges);
}

QTEST_APPLESS_MAIN(LabelNudgeTest)
#include "tst_label_nudge.moc"
