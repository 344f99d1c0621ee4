// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "duel.h"
#include "game_log/event_printer.h"
#include "game_log/event_text.h"
#include "referee/game_keeper.h"
#include "replay/findings.h"
#include "replay/replay.h"
#include "scoreboard_text.h"
#include "swarm_game_log.h"
#include "views/time_texts.h"
#include "written_log.h"

#include <QTemporaryFile>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <optional>

using support::ScopedTimeZone;
using support::scoreboardText;
using support::writeSwarmGameLog;
using support::WrittenLog;

namespace duel = support::duel;

namespace {

constexpr qint64 kSecond = 1000;
// A duel's log, from its first line to its last.
constexpr qint64 kLongestDuel = 10 * kSecond;

// A log's text in a file of its own, for as long as this lives.
class LogFile {
public:
    explicit LogFile(const QByteArray &text)
    {
        file_.open();
        file_.write(text);
        file_.flush();
    }
    std::string path() const { return file_.fileName().toStdString(); }

private:
    QTemporaryFile file_;
};

std::unique_ptr<replay::Replay> loaded(const LogFile &file)
{
    auto replay = std::make_unique<replay::Replay>(file.path());
    while (replay->loadSome(1000)) {
    }
    return replay;
}

std::int64_t millisecondsOf(referee::GameKeeper::Clock::time_point time)
{
    return std::chrono::ceil<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// The duel of duel.h, with its shell from afar first, the hit at the third shell step once the
// target's first 3 s on the field are over; then both leave. As tank-field logs it, with its
// page, or tank-server; in rounds of `roundLength`, the first of which ends as the target leaves.
QByteArray duelLog(std::int64_t start, bool fromTankServer,
                   std::optional<std::chrono::seconds> roundLength = std::nullopt)
{
    WrittenLog written;
    written.reading = start;
    std::optional<referee::GameKeeper> keeper;
    std::optional<game_log::EventPrinter> printer;
    server::LineServer::Observer *server = nullptr;
    if (fromTankServer) {
        server = &printer.emplace(written.log());
        written.log().print(written.log().now(), game_log::startedText("tank-server"));
    } else {
        server = &keeper.emplace(written.log(), roundLength);
        keeper->printStart();
    }
    written.log().print(written.log().now(), game_log::listeningText("127.0.0.1:1234"));
    if (!fromTankServer)
        written.log().print(written.log().now(),
                            game_log::watchingText({"http://127.0.0.1:8080/"}));
    // Between events, tank-field's window brings the game up to each moment that it changes on
    // its own, as a round's end.
    const auto at = [&](int seconds) {
        const std::int64_t then = start + seconds * kSecond;
        for (auto next = keeper ? keeper->game().nextTimedChange(keeper->advance()) : std::nullopt;
             next && millisecondsOf(*next) < then;
             next = keeper->game().nextTimedChange(keeper->advance()))
            written.reading = millisecondsOf(*next);
        written.reading = then;
    };
    const std::string shooter = "127.0.0.1:40001";
    const std::string target = "127.0.0.1:40002";
    const auto send = [&](int seconds, const std::string &peer, const char *line) {
        at(seconds);
        server->lineReceived(peer == shooter ? 1 : 2, peer, {line, false});
    };
    at(1);
    server->clientConnected(1, shooter, -1);
    server->clientConnected(2, target, -1);
    send(2, target, duel::kTargetTank);
    send(2, shooter, duel::kShooterTank);
    send(2, shooter, duel::kShellFromAfar);
    int second = 3;
    for (const char *step : duel::kShellSteps)
        send(second++, shooter, step);
    at(7);
    server->clientDisconnected(2, target, {}, 0);
    at(8);
    server->clientDisconnected(1, shooter, {}, 0);
    return QByteArray::fromStdString(written.text());
}

QList<QByteArray> linesOf(const QByteArray &log)
{
    return log.split('\n').mid(0, log.count('\n'));
}

QByteArray joined(const QList<QByteArray> &lines)
{
    QByteArray log;
    for (const QByteArray &line : lines)
        log += line + '\n';
    return log;
}

// The first line that holds `part`, counted from 1.
int lineWith(const QList<QByteArray> &lines, const char *part)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(part))
            return i + 1;
    return 0;
}

QByteArray withTime(QByteArray line, const char *time)
{
    return line.replace(0, 12, time);
}

// The line with its time of day that much later.
QByteArray laterBy(QByteArray line, qint64 milliseconds)
{
    const QTime time = QTime::fromString(QString::fromLatin1(line.left(12)), "HH:mm:ss.zzz");
    return line.replace(0, 12,
                        time.addMSecs(int(milliseconds)).toString("HH:mm:ss.zzz").toLatin1());
}

// The scoreboard of a game at a moment, and all that the field shows, as text to compare.
QString describe(referee::GameKeeper &keeper)
{
    const auto now = keeper.advance();
    const game::GameState &game = keeper.game();
    QString text = scoreboardText(game, now).join('\n') + '\n';
    for (const game::TankView &tank : game.tanks(now))
        text += QString("tank %1 at %2 %3 %4%5\n")
                    .arg(tank.id)
                    .arg(tank.pose.topLeft.x)
                    .arg(tank.pose.topLeft.y)
                    .arg(tank.pose.angle)
                    .arg(tank.recentlyHit ? " hit" : "");
    for (const game::ShellView &shell : game.shells(now))
        text += QString("shell %1 at %2 %3\n")
                    .arg(shell.id)
                    .arg(shell.pose.topLeft.x)
                    .arg(shell.pose.topLeft.y);
    const std::optional<game::GameState::Clock::duration> left = game.roundTimeLeft(now);
    text += QString("round %1 left %2\n")
                .arg(game.roundNumber() > 0)
                .arg(left ? QString::number(left->count()) : "-");
    return text;
}

} // namespace

// A game replayed from its log: what it recomputes, what it skips, and how it seeks.
class ReplayTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aDamagedLogReplaysWhatItCan_data();
    void aDamagedLogReplaysWhatItCan();
    void aFileThatIsNoLogIsNotReplayed_data();
    void aFileThatIsNoLogIsNotReplayed();
    void whatLoadingFindsIsToldInBrief();
    void aSeekShowsTheGameAsPlayingOnDoes();
    void theSampleGameReplaysWithTheHitsItRecorded();
    void aPlayerWhoCameBackReplaysInTheirPlace();

private:
    std::optional<ScopedTimeZone> zone_;
};

void ReplayTest::initTestCase()
{
    // Times of day in UTC, whatever the machine's zone.
    zone_.emplace("UTC0");
}

void ReplayTest::aDamagedLogReplaysWhatItCan_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QList<int>>("skipped");
    QTest::addColumn<QList<int>>("jumps");
    QTest::addColumn<int>("hits");
    QTest::addColumn<int>("differences");

    const QByteArray duel = duelLog(WrittenLog::kMorning, false);
    const QList<QByteArray> lines = linesOf(duel);
    QTest::newRow("whole") << duel << QList<int>{} << QList<int>{} << 1 << 0;

    QList<QByteArray> cut = lines;
    cut.last().truncate(20);
    QTest::newRow("a cut last line")
        << joined(cut).chopped(1) << QList<int>{int(lines.size())} << QList<int>{} << 1 << 0;

    QList<QByteArray> garbage = lines;
    garbage.insert(5, "\x01garbage");
    QTest::newRow("garbage in the middle")
        << joined(garbage) << QList<int>{6} << QList<int>{} << 1 << 0;

    QList<QByteArray> ahead = lines;
    const int listening = lineWith(lines, "listening on");
    ahead[listening - 1] = withTime(ahead[listening - 1], "11:00:00.000");
    QTest::newRow("a time that jumps ahead")
        << joined(ahead) << QList<int>{listening} << QList<int>{} << 1 << 0;

    // The shooter's connection then opens at its first line, which says so.
    QList<QByteArray> unopened = lines;
    const int connected = lineWith(lines, "40001 connected");
    unopened[connected - 1] = "10:00:01.000 127.0.0.1:40001 conn";
    QTest::newRow("a connection's first line damaged")
        << joined(unopened) << QList<int>{connected, lineWith(lines, "40001 line")} << QList<int>{}
        << 1 << 0;

    QList<QByteArray> beforeTheDate = lines;
    beforeTheDate.insert(1, "09:00:00.000 127.0.0.1:40009 connected");
    QTest::newRow("a time before the date line's")
        << joined(beforeTheDate) << QList<int>{2} << QList<int>{} << 1 << 0;

    // Without the target's tank, nothing is hit: the log's hit is not the replay's.
    QList<QByteArray> back = lines;
    const int targetTank = lineWith(lines, duel::kTargetTank);
    back[targetTank - 1] = withTime(back[targetTank - 1], "09:00:00.000");
    QTest::newRow("a time that falls back")
        << joined(back) << QList<int>{targetTank} << QList<int>{} << 0 << 1;

    // 23:59:57, so that the hit comes after midnight.
    const QByteArray lateDuel =
        duelLog(WrittenLog::kMorning + 14 * 3600 * kSecond - 3 * kSecond, false);
    QVERIFY(lateDuel.count(" date ") == 2);
    QTest::newRow("past midnight") << lateDuel << QList<int>{} << QList<int>{} << 1 << 0;
    QList<QByteArray> undated;
    for (const QByteArray &line : linesOf(lateDuel))
        if (!line.contains(" date "))
            undated << line;
    QTest::newRow("past midnight, without date lines")
        << joined(undated) << QList<int>{} << QList<int>{} << 1 << 0;

    QList<QByteArray> unwatched = lines;
    const int watching = lineWith(lines, "watching at");
    unwatched[watching - 1] = unwatched[watching - 1].left(13) +
                              QByteArray::fromStdString(game_log::pageNotServedText(
                                  "cannot serve the page on 127.0.0.1:8080: Address in use"));
    QTest::newRow("without its page")
        << joined(unwatched) << QList<int>{} << QList<int>{} << 1 << 0;

    QTest::newRow("a tank-server log")
        << duelLog(WrittenLog::kMorning, true) << QList<int>{} << QList<int>{} << 1 << 0;

    QList<QByteArray> otherHit = lines;
    const int hit = lineWith(lines, " hit ");
    otherHit[hit - 1].replace(" at ", " at 1");
    QTest::newRow("a hit that the game did not score")
        << joined(otherHit) << QList<int>{} << QList<int>{} << 1 << 2;

    // Its notes and its rounds' ends are the game's too.
    const QByteArray timed = duelLog(WrittenLog::kMorning, false, std::chrono::seconds(5));
    const QList<QByteArray> timedLines = linesOf(timed);
    QVERIFY(timed.contains(" (implausible)\n") && timed.contains(R"( round over: "1" 1, "2" 0)") &&
            timed.contains(" new round (time is up)\n"));
    QTest::newRow("timed rounds") << timed << QList<int>{} << QList<int>{} << 1 << 0;
    QList<QByteArray> unnoted = timedLines;
    const int implausible = lineWith(timedLines, " (implausible)");
    unnoted[implausible - 1].replace(" (implausible)", "");
    QTest::newRow("a note that the game did not make")
        << joined(unnoted) << QList<int>{} << QList<int>{} << 1 << 1;
    QList<QByteArray> otherResult = timedLines;
    const int roundOver = lineWith(timedLines, " round over: ");
    otherResult[roundOver - 1].replace(R"("2" 0)", R"("2" 1)");
    QTest::newRow("a round's result that is not the game's")
        << joined(otherResult) << QList<int>{} << QList<int>{} << 1 << 2;
    QList<QByteArray> damagedResult = timedLines;
    damagedResult[roundOver - 1].replace(R"(, "2" 0)", R"(, "2)");
    QTest::newRow("a round's result cut short")
        << joined(damagedResult) << QList<int>{roundOver} << QList<int>{} << 1 << 1;
    QTest::newRow("rounds that end while nobody reports")
        << duelLog(WrittenLog::kMorning, false, std::chrono::seconds(1)) << QList<int>{}
        << QList<int>{} << 1 << 0;
    QList<QByteArray> early = timedLines;
    early.removeAt(lineWith(timedLines, " new round (time is up)") - 1);
    early.removeAt(roundOver - 1);
    QTest::newRow("a round that the log does not end")
        << joined(early) << QList<int>{} << QList<int>{} << 1 << 2;

    // As "New round" pressed before anyone connected prints it.
    QList<QByteArray> roundFirst = lines;
    const QByteArray started = lines[1].left(13);
    roundFirst.insert(2, started + "new round");
    roundFirst.insert(2, started + "round over: nobody played");
    QTest::newRow("a new round before anyone connects")
        << joined(roundFirst) << QList<int>{} << QList<int>{} << 1 << 0;

    QList<QByteArray> damagedStart = lines;
    for (int i = 0; i < 5; ++i)
        damagedStart.prepend("#!/bin/sh");
    QTest::newRow("damage before its first line")
        << joined(damagedStart) << QList<int>{1, 2, 3, 4, 5} << QList<int>{} << 1 << 0;

    // The lines before it read as 1970's: the replay goes on from them, without the 56 years.
    QList<QByteArray> lateDate = lines;
    lateDate.move(0, connected - 1);
    QTest::newRow("a date line that comes late")
        << joined(lateDate) << QList<int>{} << QList<int>{connected + 1} << 1 << 0;
    const int thirdStep = lineWith(lines, "11150.0 270.0");
    QList<QByteArray> yearLater = lines;
    yearLater.insert(thirdStep - 1, yearLater[thirdStep - 1].left(13) + "date 2027-12-16 +00:00");
    QTest::newRow("a date line a year later")
        << joined(yearLater) << QList<int>{} << QList<int>{thirdStep + 1} << 1 << 0;
    // No round ends in the jump but the one that the log ends.
    const QByteArray shortRounds = duelLog(WrittenLog::kMorning, false, std::chrono::seconds(1));
    QList<QByteArray> dayLater = linesOf(shortRounds);
    const int shortThirdStep = lineWith(dayLater, "11150.0 270.0");
    dayLater.insert(shortThirdStep - 1,
                    dayLater[shortThirdStep - 1].left(13) + "date 2026-12-17 +00:00");
    QTest::newRow("a date line a day later, in rounds of 1 s")
        << joined(dayLater) << QList<int>{} << QList<int>{shortThirdStep + 1} << 1 << 0;
    QList<QByteArray> apart = linesOf(joined(undated));
    const int leaves = lineWith(apart, "40002 disconnected");
    for (int i = leaves - 1; i < apart.size(); ++i)
        apart[i] = laterBy(apart[i], 6 * 3600 * kSecond);
    QTest::newRow("times far apart, without date lines")
        << joined(apart) << QList<int>{} << QList<int>{leaves} << 1 << 0;
    // Past what the game's clock holds, in nanoseconds from 1970.
    for (const char *year : {"2300", "1677"}) {
        QList<QByteArray> outOfRange = lines;
        outOfRange[0].replace("2026", year);
        QTest::addRow("a date in %s", year)
            << joined(outOfRange) << QList<int>{1} << QList<int>{} << 1 << 0;
    }
    QList<QByteArray> endless = lines;
    endless[1].replace("untimed rounds", "rounds of 9223372036854775807 s");
    QTest::newRow("rounds longer than a day")
        << joined(endless) << QList<int>{2} << QList<int>{} << 1 << 0;

    const QByteArray shooterConnected = lines[connected - 1].left(13) + "127.0.0.1:40001 ";
    for (const int length : {5000, 1 << 21}) {
        QList<QByteArray> longLine = lines;
        longLine.insert(connected, shooterConnected + "line \"" + QByteArray(length, 'x') +
                                       "\" (not a report)");
        QTest::addRow("a line of %d bytes", length)
            << joined(longLine) << QList<int>{connected + 1} << QList<int>{} << 1 << 0;
    }
    // Beside the hit: a copy of it with a terminal's escape, and one that names no target.
    const QList<std::pair<const char *, QByteArray>> notHits{
        {"a hit with a terminal's escape", lines[hit - 1] + "\x1b[2J"},
        {"a hit of nobody", lines[hit - 1].left(13) + "127.0.0.1:40001 \"1\" hit it"}};
    for (const auto &[name, notAHit] : notHits) {
        QList<QByteArray> beside = lines;
        beside.insert(hit, notAHit);
        QTest::newRow(name) << joined(beside) << QList<int>{hit + 1} << QList<int>{} << 1 << 0;
    }
}

void ReplayTest::aDamagedLogReplaysWhatItCan()
{
    QFETCH(QByteArray, log);
    QFETCH(QList<int>, skipped);
    QFETCH(QList<int>, jumps);
    QFETCH(int, hits);
    QFETCH(int, differences);

    const LogFile file(log);
    const std::unique_ptr<replay::Replay> replay = loaded(file);

    const auto linesOf = [](const game_log::LineNotes &notes) {
        QList<int> lines;
        for (const game_log::LineNote &note : notes.kept)
            lines << int(note.lineNumber);
        return lines;
    };
    QCOMPARE(linesOf(replay->recording().skipped), skipped);
    QCOMPARE(linesOf(replay->recording().jumps), jumps);
    QCOMPARE(int(replay->hits().size()), hits);
    QCOMPARE(int(replay->differences().size()), differences);
    // Each skipped line, each jump and each difference is found once, with its line.
    QCOMPARE(int(replay::findings(*replay).size()), skipped.size() + jumps.size() + differences);
    // However far apart its times, the replay lasts no longer than the game did.
    QVERIFY(replay->endsAt() - replay->startsAt() <= kLongestDuel);
    QVERIFY(replay->endsAt() >= replay->startsAt());
    replay->seek(replay->endsAt());
    QCOMPARE(replay->position(), replay->endsAt());
}

void ReplayTest::aFileThatIsNoLogIsNotReplayed_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("told");

    QTest::newRow("an empty file") << QByteArray() << "is empty: it is not a log";
    QTest::newRow("text of another kind")
        << QByteArray("root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin:/usr/sbin/"
                      "nologin\n")
        << "is not a log of tank-server or tank-field: none of its 2 lines is one of theirs";
    QByteArray picture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    picture += QByteArray(4000, '\xff');
    QTest::newRow("a picture") << picture
                               << "is not a log of tank-server or tank-field: none of its 3 lines";
    // Its first lines are what tells: garbage that goes on and on is no log.
    QByteArray garbage;
    for (int i = 0; i < 1000; ++i)
        garbage += "not a log line\n";
    QTest::newRow("a log after 1000 lines of garbage")
        << garbage + duelLog(WrittenLog::kMorning, false)
        << "is not a log of tank-server or tank-field: none of its first 1000 lines";
}

void ReplayTest::aFileThatIsNoLogIsNotReplayed()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, told);

    const LogFile file(content);
    try {
        replay::Replay replay(file.path());
        QFAIL("a file that is no log was replayed");
    } catch (const std::runtime_error &error) {
        QVERIFY2(QString(error.what()).startsWith(QString::fromStdString(file.path()) + ' ' + told),
                 error.what());
    }
}

void ReplayTest::whatLoadingFindsIsToldInBrief()
{
    // A thousand and more damaged lines, and a line that differs, long beyond what a terminal
    // line shows.
    QList<QByteArray> lines = linesOf(duelLog(WrittenLog::kMorning, false));
    const int connected = lineWith(lines, "40001 connected");
    for (int i = 0; i < 1500; ++i)
        lines.insert(connected, "not a log line");
    lines.insert(connected, lines[connected - 1].left(13) + "127.0.0.1:40001 line \"" +
                                QByteArray(4000, 'x') + "\" (implausible)");
    const LogFile file(joined(lines));
    const std::unique_ptr<replay::Replay> replay = loaded(file);

    QCOMPARE(replay->recording().skipped.count, 1500u);
    const std::vector<std::string> told = replay::findingsTold(*replay);
    QCOMPARE(told.size(), replay::kFindingsTold + 1);
    QCOMPARE(told.back(), "and 1462 more");
    // The log's note and the replay's: the line is no report.
    const std::string differs = "line " + std::to_string(connected + 1) +
                                ": the log has a line that the replay does not print: ";
    QCOMPARE(told.front(), differs + "127.0.0.1:40001 line \"" +
                               std::string(replay::kVerdictShown - 22, 'x') + "...");
}

void ReplayTest::aSeekShowsTheGameAsPlayingOnDoes()
{
    // Some 6000 events: the seeks start from the start and from a copy of the game on the way.
    WrittenLog written;
    writeSwarmGameLog(written, {20, std::chrono::seconds(150), std::chrono::seconds(60)});
    const LogFile file(QByteArray::fromStdString(written.text()));
    const std::unique_ptr<replay::Replay> seeking = loaded(file);
    const std::unique_ptr<replay::Replay> playing = loaded(file);
    QVERIFY(seeking->hits().size() > 10);
    QVERIFY(seeking->differences().empty());

    const qint64 start = seeking->startsAt();
    QList<qint64> moments{0, 10 * kSecond, 59900, 60100, 100 * kSecond, 149 * kSecond};
    moments << seeking->endsAt() - start;
    // Played on as a window plays it, a frame at a time, each looked at.
    qint64 played = 0;
    for (const qint64 moment : moments) {
        while (played + 250 < moment) {
            played += 250;
            playing->playTo(start + played);
            describe(playing->keeper());
        }
        playing->playTo(start + moment);
        played = moment;
        seeking->seek(start + moment);
        QCOMPARE(describe(seeking->keeper()), describe(playing->keeper()));
    }
    // And back.
    seeking->seek(start + 10 * kSecond);
    playing->seek(start);
    playing->playTo(start + 10 * kSecond);
    QCOMPARE(describe(seeking->keeper()), describe(playing->keeper()));
}

void ReplayTest::theSampleGameReplaysWithTheHitsItRecorded()
{
    replay::Replay sample(SAMPLE_GAME_PATH);
    while (sample.loadSome(1000)) {
    }

    QCOMPARE(sample.recording().program, "tank-field");
    QCOMPARE(sample.recording().connections.size(), 8u);
    QVERIFY(!sample.recording().hits.empty());
    QVERIFY(sample.recording().recordsTheGame());
    QCOMPARE(sample.hits().size(), sample.recording().hits.size());
    // tank-swarm's players are real clients: every report of theirs is plausible. A timed round
    // ended in the game.
    const auto anyVerdict = [&](const char *part) {
        return std::any_of(sample.recording().verdicts.begin(), sample.recording().verdicts.end(),
                           [&](const game_log::Verdict &verdict) {
                               return verdict.text.find(part) != std::string::npos;
                           });
    };
    QVERIFY(!anyVerdict(" (implausible)"));
    QVERIFY(anyVerdict("round over: "));
    const std::vector<replay::Finding> found = replay::findings(sample);
    QVERIFY2(found.empty(), found.empty() ? "" : found.front().text.c_str());
}

// The shooter scores, leaves and comes back from its address with its number within the grace,
// and scores again; the target stays.
void ReplayTest::aPlayerWhoCameBackReplaysInTheirPlace()
{
    WrittenLog written;
    written.reading = WrittenLog::kMorning;
    referee::GameKeeper keeper(written.log(), std::nullopt, std::chrono::seconds(60));
    keeper.printStart();
    const auto at = [&](int seconds) {
        written.reading = WrittenLog::kMorning + seconds * kSecond;
    };
    const std::string target = "127.0.0.1:40002";
    const auto send = [&](server::ClientId id, const std::string &peer, const char *line) {
        keeper.lineReceived(id, peer, {line, false});
    };
    // From the tank at (150, 300) up through the target's tank at (150, 200).
    const auto fly = [&](server::ClientId id, const std::string &peer, int from) {
        for (const char *line : {"11150.0 270.0;0.0", "11150.0 240.0;0.0", "11150.0 210.0;0.0"}) {
            at(from++);
            send(id, peer, line);
        }
    };
    at(1);
    keeper.clientConnected(1, "127.0.0.1:40001", -1);
    keeper.clientConnected(2, target, -1);
    send(2, target, "20150.0 200.0;0.0");
    send(1, "127.0.0.1:40001", "10150.0 300.0;0.0");
    fly(1, "127.0.0.1:40001", 2);
    at(10);
    keeper.clientDisconnected(1, "127.0.0.1:40001", {}, 0);
    at(40);
    keeper.clientConnected(3, "127.0.0.1:40003", -1);
    fly(3, "127.0.0.1:40003", 40);
    at(45);
    keeper.clientDisconnected(2, target, {}, 0);
    keeper.clientDisconnected(3, "127.0.0.1:40003", {}, 0);
    const QByteArray log = QByteArray::fromStdString(written.text());
    QVERIFY2(log.contains(R"(127.0.0.1:40003 "1" rejoined: the place of 127.0.0.1:40001, 1 point, )"
                          R"(0 hits taken)"),
             log.constData());
    QCOMPARE(log.count(" hit "), 2);

    const LogFile file(log);
    const std::unique_ptr<replay::Replay> replay = loaded(file);
    QVERIFY(replay->differences().empty());
    QCOMPARE(replay->recording().rejoinGrace, std::chrono::seconds(60));
    replay->seek(replay->endsAt());
    const auto now = keeper.advance();
    QCOMPARE(scoreboardText(replay->keeper().game(), replay->keeper().advance()),
             scoreboardText(keeper.game(), now));
    QCOMPARE(keeper.game().scoreboard(now).front().points, 2u);

    // Without it, the replay recomputes its own verdict.
    QList<QByteArray> lines = linesOf(log);
    lines.removeAt(lineWith(lines, " rejoined: ") - 1);
    const LogFile unnoted(joined(lines));
    QCOMPARE(loaded(unnoted)->differences().size(), 1u);
}

QTEST_GUILESS_MAIN(ReplayTest)
#include "tst_replay.moc"
