// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "views/time_texts.h"

#include <QtTest>

class TimeTextsTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheTimeAsMinutesAndSeconds_data();
    void showsTheTimeAsMinutesAndSeconds();
};

void TimeTextsTest::showsTheTimeAsMinutesAndSeconds_data()
{
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<QString>("shown");

    QTest::newRow("start") << qint64(0) << "0:00";
    // Partial seconds are dropped: 7999 ms is 7 s, so it shows 0:07.
    QTest::newRow("seconds, rounded down") << qint64(7999) << "0:07";
    QTest::newRow("minutes") << qint64(750000) << "12:30";
    // Minutes are not capped at 60: 4502000 ms is 4502 s, 75 minutes and 2 seconds.
    QTest::newRow("past an hour") << qint64(4502000) << "75:02";
    // A negative time shows as the start.
    QTest::newRow("before the start") << qint64(-5) << "0:00";
}

void TimeTextsTest::showsTheTimeAsMinutesAndSeconds()
{
    QFETCH(qint64, milliseconds);
    QFETCH(QString, shown);

    QCOMPARE(views::recordingTimeText(milliseconds), shown);
}

QTEST_GUILESS_MAIN(TimeTextsTest)
#include "tst_time_texts.moc"
