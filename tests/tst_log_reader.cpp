// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game_log/event_printer.h"
#include "game_log/event_text.h"
#include "game_log/recording.h"
#include "written_log.h"

#include <QTemporaryFile>
#include <QtTest>
#include <algorithm>
#include <array>

using support::ScopedTimeZone;
using support::WrittenLog;

namespace {

constexpr qint64 kMorning = WrittenLog::kMorning;
// One hour in milliseconds, the unit of every time in this file: the clock readings,
// LogTime::milliseconds and Event::at are all compared as plain counts of milliseconds.
constexpr qint64 kHour = 3'600'000;

// Writes the log's text to a temporary file and reads it back from the file's name, as a replay
// would. The flush is needed so that the bytes are in the file before the reader opens it. The
// reader is declared after the file, so it is destroyed first and the file is still there while it
// reads.
game_log::Recording readBack(WrittenLog &written)
{
    QTemporaryFile file;
    file.open();
    file.write(QByteArray::fromStdString(written.text()));
    file.flush();
    game_log::RecordingReader reader(file.fileName().toStdString());
    // readSome(100) is called again and again until it returns false. The loop needs no body
    // because the reader gathers what it reads and hands it over through recording().
    while (reader.readSome(100)) {
    }
    return reader.recording();
}

} // namespace

// The log as the servers write it, read back by the replay.
class LogReaderTest : public QObject {
    Q_OBJECT

private slots:
    void readsBackTheTimesThatTheGameWasGiven_data();
    void readsBackTheTimesThatTheGameWasGiven();
    void timeGoesOnAsItPassesWhileTheClockIsBehind();
    void tellsApartConnectionsFromOneAddressAndPort();
    void readsBackEveryByteThatAConnectionSent();
    void readsTheServingRulesLinesAsInformation();
    void readsHowTheGameWasPlayedFromItsStart_data();
    void readsHowTheGameWasPlayedFromItsStart();
};

void LogReaderTest::readsBackTheTimesThatTheGameWasGiven_data()
{
    // timeZone is a POSIX TZ string. readings are the clock's readings in milliseconds. dateLines
    // is how many " date " lines the written text should hold.
    QTest::addColumn<QByteArray>("timeZone");
    QTest::addColumn<QList<qint64>>("readings");
    QTest::addColumn<int>("dateLines");

    // Three readings inside one second, in UTC, need only the one date line.
    QTest::newRow("within a second")
        << QByteArray("UTC0") << QList<qint64>{kMorning, kMorning + 1, kMorning + 999} << 1;
    // 23:59:59.998 in UTC+1, and on past midnight.
    const qint64 midnight = kMorning + 13 * kHour;
    // Crossing local midnight starts a new day, so a second date line is expected.
    QTest::newRow("past midnight")
        << QByteArray("CET-1")
        << QList<qint64>{midnight - 2, midnight - 1, midnight, midnight + 500} << 2;
    // 2026-10-25 01:00 UTC: 03:00 summer time becomes 02:00 winter time.
    const qint64 summerTimeEnds = 1'792'890'000'000;
    // The TZ string means CET at +1, with CEST from the last Sunday of March to the last Sunday of
    // October at 03:00 local time. The offset changes on the same day, and two date lines are
    // still expected.
    QTest::newRow("summer time ends") << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3")
                                      << QList<qint64>{summerTimeEnds - 1000, summerTimeEnds - 1,
                                                       summerTimeEnds, summerTimeEnds + 1000}
                                      << 2;
    // Readings M, M+1000, M-59000, M+500, M+2000 give M, M+1000, M+1000, M+1000, M+2000. The clock
    // going back writes no new date line.
    QTest::newRow("the clock is set back a minute")
        << QByteArray("UTC0")
        << QList<qint64>{kMorning, kMorning + 1000, kMorning - 59000, kMorning + 500,
                         kMorning + 2000}
        << 1;
}

void LogReaderTest::readsBackTheTimesThatTheGameWasGiven()
{
    QFETCH(QByteArray, timeZone);
    QFETCH(QList<qint64>, readings);
    QFETCH(int, dateLines);
    // The zone must be set before anything is written, because the date lines are worked out in
    // it.
    const ScopedTimeZone zone(timeZone);

    WrittenLog written;
    QList<qint64> given;
    for (const qint64 reading : readings) {
        written.reading = reading;
        // The log's time, not the raw reading, is recorded and printed, so the check below tests
        // what now() did with the reading.
        const game_log::LogTime at = written.log().now();
        given << at.milliseconds;
        written.log().print(at, "new round");
    }
    const game_log::Recording recording = readBack(written);

    // With no time passing, a clock that is set back holds at the latest time it gave.
    QList<qint64> expected;
    // A running maximum of the readings, starting from the first reading.
    for (const qint64 reading : readings)
        expected << std::max(reading, expected.isEmpty() ? reading : expected.last());
    QCOMPARE(given, expected);
    QList<qint64> read;
    for (const game_log::Event &event : recording.events)
        read << event.at;
    // The reader must recover every millisecond that was given, including times held back after
    // the clock was set back.
    QCOMPARE(read, given);
    // No line of the log may have been unreadable.
    QCOMPARE(recording.skipped.count, 0u);
    QCOMPARE(QString::fromStdString(written.text()).count(" date "), dateLines);
}

void LogReaderTest::timeGoesOnAsItPassesWhileTheClockIsBehind()
{
    const ScopedTimeZone zone("UTC0");
    // 365 days in milliseconds, 31,536,000,000. The LL keeps the product out of int, which it
    // would overflow.
    constexpr qint64 kYear = 365LL * 86'400'000;
    // The clock's reading and the time passed, and the time that the log gives.
    const QList<std::array<qint64, 3>> readings{
        {kMorning, 0, kMorning},
        {kMorning + 1000, 1000, kMorning + 1000},
        // Set back a minute: on from the latest time as the time passes.
        {kMorning - 59000, 2000, kMorning + 2000},
        {kMorning - 57500, 3500, kMorning + 3500},
        // Set on again, past the log's time: the clock once more.
        {kMorning + 9000, 4000, kMorning + 9000},
        {kMorning + kYear, 5000, kMorning + kYear},
    };
    WrittenLog written;
    QList<qint64> given;
    QList<qint64> expected;
    // passed is the time gone by since the first reading. While the clock lags, the log's time
    // moves on by the growth in passed. For example, the third row has passed 2000, which is 1000
    // more than before, so the log gives M+1000+1000 = M+2000.
    for (const auto &[reading, passed, time] : readings) {
        written.reading = reading;
        written.passed = passed;
        const game_log::LogTime at = written.log().now();
        given << at.milliseconds;
        expected << time;
        written.log().print(at, "new round");
    }
    QCOMPARE(given, expected);
    QList<qint64> read;
    for (const game_log::Event &event : readBack(written).events)
        read << event.at;
    // Read back as given, but for the year ahead: a replay takes a jump of more than a round out
    // of the times after it, and goes on a second after the line before.
    QCOMPARE(read.first(read.size() - 1), given.first(given.size() - 1));
    // The year's jump is cut short: the last time reads as M+9000+1000 = M+10000, not M+kYear.
    QCOMPARE(read.last(), read.at(read.size() - 2) + 1000);
}

void LogReaderTest::tellsApartConnectionsFromOneAddressAndPort()
{
    // A client that connects again from its port may be seen before its old connection's end.
    WrittenLog written;
    // The printer turns connection events into lines in the written log.
    game_log::EventPrinter printer(written.log());
    const std::string peer = "127.0.0.1:50000";
    // The braced pair is the line's bytes and whether it was cut; none of these lines is cut.
    const auto line = [&](server::ClientId id, const char *text) {
        printer.lineReceived(id, peer, {text, false});
    };
    printer.clientConnected(1, peer, -1);
    line(1, "a");
    printer.clientConnected(2, peer, -1);
    line(2, "b");
    line(1, "c");
    // The connection closes with no bytes left over and an error of 0.
    printer.clientDisconnected(1, peer, {}, 0);
    line(2, "d");
    // The first number is free again.
    printer.clientConnected(3, peer, -1);
    line(3, "e");
    line(2, "f");
    // ECONNRESET is written as "Connection reset by peer", as checked below.
    printer.clientDisconnected(2, peer, {}, ECONNRESET);
    printer.clientDisconnected(3, peer, {}, 0);
    const game_log::Recording recording = readBack(written);

    QCOMPARE(recording.skipped.count, 0u);
    // The three connections share one peer string and are still read as three, told apart by their
    // ids.
    QCOMPARE(recording.connections.size(), 3u);
    // event.connection indexes the connections from 0 in the order they opened.
    QList<QStringList> sent(3);
    for (const game_log::Event &event : recording.events)
        if (event.kind == game_log::Event::Kind::Line)
            sent[event.connection] << QString::fromStdString(std::string(recording.bytesOf(event)));
    QCOMPARE(sent, (QList<QStringList>{{"a", "c"}, {"b", "d", "f"}, {"e"}}));
    // Only the second connection's lines carry a number.
    QCOMPARE(QString::fromStdString(written.text()).count(" #2\n"), 5);
    QVERIFY2(QString::fromStdString(written.text())
                 .contains(peer.c_str() + QString(" disconnected: Connection reset by "
                                                  "peer #2\n")),
             written.text().c_str());
}

void LogReaderTest::readsBackEveryByteThatAConnectionSent()
{
    // All 255 byte values except the newline, which would end the line.
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte)
        if (byte != '\n')
            everyByte += char(byte);
    // A line of server::lineCap quote characters, sent marked as cut.
    const std::string cut(server::lineCap, '"');
    // Bytes still waiting when the connection closed, with no newline at their end, handed over
    // with the disconnection.
    const std::string unended = "10\\48.0 2\r";

    WrittenLog written;
    game_log::EventPrinter printer(written.log());
    const std::string peer = "192.168.1.20:4000";
    printer.clientConnected(1, peer, -1);
    printer.lineReceived(1, peer, {everyByte, false});
    printer.lineReceived(1, peer, {"", false});
    printer.lineReceived(1, peer, {cut, true});
    printer.clientDisconnected(1, peer, unended, 0);
    const game_log::Recording recording = readBack(written);

    QCOMPARE(recording.skipped.count, 0u);
    // One Opened event, three Line events and one Closed event.
    QCOMPARE(recording.events.size(), 5u);
    const auto bytes = [&](std::size_t event) {
        return recording.bytesOf(recording.events[event]);
    };
    // Every byte value written must read back unchanged.
    QVERIFY(bytes(1) == everyByte);
    QVERIFY(!recording.events[1].cut);
    QVERIFY(bytes(2).empty());
    QVERIFY(bytes(3) == cut);
    QVERIFY(recording.events[3].cut);
    QCOMPARE(recording.events[4].kind, game_log::Event::Kind::Closed);
    // The leftover bytes come back on the Closed event.
    QVERIFY(bytes(4) == unended);
}

void LogReaderTest::readsTheServingRulesLinesAsInformation()
{
    // None of these reached the game: a replay reads past them.
    WrittenLog written;
    game_log::EventPrinter printer(written.log());
    const std::string peer = "192.168.1.20:4000";
    printer.clientConnected(1, peer, -1);
    printer.clientConnected(2, peer, -1);
    printer.lineReceived(2, peer, {"1048.0 246.0;0.0", false});
    printer.linesDropped(2, peer, 25);
    printer.connectionRefused("192.168.1.21:4001", "8 players already (--max-players)");
    printer.refusalsCounted("192.168.1.21", "8 players already (--max-players)", 41);
    printer.refusalsCounted("192.168.1.21", "not in --allow", 1);
    // The dropped-events text is printed straight into the log, not through the printer.
    written.log().print(written.log().now(), game_log::droppedEventsText(3));
    printer.clientDisconnected(2, peer, {}, 0);
    printer.clientDisconnected(1, peer, {}, 0);
    // The server made room for a newcomer: this connection ends as any other.
    printer.clientConnected(3, "192.168.1.22:4002", -1);
    // kClosedWhileIdle, given in place of an error number, is written as the idle text checked
    // below.
    printer.clientDisconnected(3, "192.168.1.22:4002", {}, server::kClosedWhileIdle);
    const game_log::Recording recording = readBack(written);

    QCOMPARE(recording.skipped.count, 0u);
    QList<game_log::Event::Kind> kinds;
    for (const game_log::Event &event : recording.events)
        kinds << event.kind;
    using Kind = game_log::Event::Kind;
    // The dropped lines, the refusal, the refusal counts and the dropped-events line add no
    // events. Only the opening and closing of connections and the one received line do.
    QCOMPARE(kinds, (QList<Kind>{Kind::Opened, Kind::Opened, Kind::Line, Kind::Closed, Kind::Closed,
                                 Kind::Opened, Kind::Closed}));
    const QString text = QString::fromStdString(written.text());
    QVERIFY2(text.contains(peer.c_str() + QString(" dropped 25 lines, over its budget #2\n")),
             qPrintable(text));
    QVERIFY2(text.contains(" 192.168.1.22:4002 disconnected: idle, its place given to a new "
                           "player\n"),
             qPrintable(text));
    QVERIFY2(text.contains(" 192.168.1.21 refused 41 more connections: 8 players already "
                           "(--max-players)\n"),
             qPrintable(text));
}

void LogReaderTest::readsHowTheGameWasPlayedFromItsStart_data()
{
    QTest::addColumn<QString>("event");
    // -1 for none; a grace of 0 turns rejoining off.
    QTest::addColumn<int>("roundSeconds");
    QTest::addColumn<int>("rejoinSeconds");

    // Each row gives a start line with the round length and rejoin grace it should read as.
    QTest::newRow("untimed") << "tank-field 1.0.0 started, untimed rounds" << -1 << 0;
    QTest::newRow("timed") << "tank-field 1.0.0 started, rounds of 60 s" << 60 << 0;
    QTest::newRow("rejoin") << "tank-field 1.0.0 started, untimed rounds, rejoin within 60 s" << -1
                            << 60;
    QTest::newRow("timed, rejoin")
        << "tank-field 1.0.0 started, rounds of 300 s, rejoin within 5 s" << 300 << 5;
    // A tank-server start line says nothing of rounds or rejoining, so it reads as untimed with a
    // grace of 0.
    QTest::newRow("tank-server") << "tank-server 1.0.0 started" << -1 << 0;
}

// The log's first line says how rounds ended and how long a leaver could come back, in the words
// that tank-field writes.
void LogReaderTest::readsHowTheGameWasPlayedFromItsStart()
{
    QFETCH(QString, event);
    QFETCH(int, roundSeconds);
    QFETCH(int, rejoinSeconds);

    const std::string text = event.toStdString();
    game_log::LogLine line;
    // A null result means the line was read.
    QCOMPARE(game_log::readLogEvent(text, line), nullptr);
    QCOMPARE(line.kind, game_log::LineKind::Started);
    // A roundSeconds of -1 maps to no round length.
    const std::optional<std::chrono::seconds> rounds =
        roundSeconds < 0 ? std::nullopt : std::optional(std::chrono::seconds(roundSeconds));
    QCOMPARE(line.roundLength, rounds);
    QCOMPARE(line.rejoinGrace, std::chrono::seconds(rejoinSeconds));
    // Only tank-field lines are written back and compared. The comparison starts at " started", so
    // the program name and version are left out of it.
    if (line.program == "tank-field") {
        const std::string written =
            game_log::tankFieldStartedText(rounds, std::chrono::seconds(rejoinSeconds));
        QCOMPARE(written.substr(written.find(" started")), text.substr(text.find(" started")));
    }
    // A rejoin clause with no number must be refused with a non-null result.
    QVERIFY(game_log::readLogEvent(text + ", rejoin within s", line) != nullptr);
}

QTEST_GUILESS_MAIN(LogReaderTest)
#include "tst_log_reader.moc"
