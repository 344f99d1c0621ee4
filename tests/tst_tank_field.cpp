// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "duel.h"
#include "duel_clients.h"
#include "field_picture.h"
#include "loopback_server.h"
#include "no_display.h"
#include "page_viewer.h"
#include "private_display.h"
#include "process_status.h"
#include "server_process.h"
#include "timed_lines.h"
#include "window_pixels.h"
#include "x_tools.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>
#include <chrono>
#include <optional>

using support::connectToLoopback;
using support::eventOf;
using support::FieldPicture;
using support::hitTheTarget;
using support::LoopbackServer;
using support::mappedFiles;
using support::pagePortOf;
using support::pageUrl;
using support::PageViewer;
using support::placeTheDuelsTanks;
using support::playerColour;
using support::PrivateDisplay;
using support::runWithoutDisplay;
using support::runXTool;
using support::sendOnTime;
using support::ServerProcess;
using support::shownWindowOf;
using support::windowPixels;

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// The colour a tank turns when its player has left.
const QColor kLeaverGrey(150, 150, 150);
// The panel of a round's result.
const QColor kRoundResultPanel(255, 248, 220);
// A machine under load may take its time to show anything.
constexpr int kShowTimeoutMs = 20000;

// The boxes of a tank and of a shell whose report gives their top-left corner; a tank's is a
// square, so that turned by 90 degrees it covers the same place.
QRectF tankBox(double x, double y)
{
    // Tanks are drawn 30 × 30; a report at (48, 246) covers x 48 to 78 and y 246 to 276.
    return {x, y, 30, 30};
}

QRectF shellBox(double x, double y)
{
    // A shell box of 10 × 15 from its reported top-left corner.
    return {x, y, 10, 15};
}

// `text` in a file `name` of `folder`: its path.
QString writtenFile(const QTemporaryDir &folder, const QString &name, const QByteArray &text)
{
    // A failed open or a short write aborts the whole test run via qFatal instead of returning a
    // path to a partial file.
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
    // The returned path lies in the folder, so it is deleted together with the QTemporaryDir.
    return file.fileName();
}

} // namespace

// tank-field as a user runs it, in an X server of the test's own, fed by loopback clients.
class TankFieldTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests; if it fails, QtTest runs none of them.
    void initTestCase();
    void showsTanksAndShellsWhereTheirReportsPutThem();
    void timedRoundAtTheStartSpotScoresAfterTheSpawnProtection();
    void playerWhoFiresBeforeDrivingLeavesNoGhostTank();
    void portInUseIsOneLineAndStatus3WithoutADisplay_data();
    void portInUseIsOneLineAndStatus3WithoutADisplay();
    void servesRefereesAndShowsThePageWithoutADisplay();
    void saysHowRoundsEndAndPlayersComeBack_data();
    void saysHowRoundsEndAndPlayersComeBack();
    void badOptionsAreAUsageError_data();
    void badOptionsAreAUsageError();
    void aReplayTellsWhatItCannotReadAndTakesNoPlayers();
    void aFileThatIsNoLogIsNotReplayed_data();
    void aFileThatIsNoLogIsNotReplayed();
    void aReplayOfTimesFarApartEndsAtOnce_data();
    void aReplayOfTimesFarApartEndsAtOnce();
    void aReplayIsShownOnThePageWithNothingToJoin();
    void withoutADisplayItSaysSoInOneLineAndEndsWithStatus4_data();
    void withoutADisplayItSaysSoInOneLineAndEndsWithStatus4();
    void startedFromTheMenuAFailureShowsInAMessageBoxToo();
    void aHeadlessHostEndsRoundsFromItsConsole();

private:
    // Grabs the current pixels of window_ on every call, so a QTRY condition sees each new frame.
    FieldPicture picture();

    // The display that the field windows open on; it lives for the whole run. It is optional so
    // that a failure to start it can be reported through QFAIL.
    std::optional<PrivateDisplay> display_;
    // The X window of the field under test, set by each test that looks at pixels; shownWindowOf
    // gives 0 when it finds no window.
    quint32 window_ = 0;
};

void TankFieldTest::initTestCase()
{
    // Each required tool is checked by name first, so a missing one is reported as such instead of
    // failing later.
    for (const char *tool : {"Xvfb", "xdotool"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), tool);
    try {
        // Its construction may throw; the message becomes the failure.
        display_.emplace();
    } catch (const std::exception &error) {
        QFAIL(error.what());
    }
}

FieldPicture TankFieldTest::picture()
{
    return FieldPicture(windowPixels(window_));
}

void TankFieldTest::showsTanksAndShellsWhereTheirReportsPutThem()
{
    // Without the web page, so only the window is started.
    ServerProcess field(TANK_FIELD_PATH, {"--no-web"});
    QVERIFY(field.port() != 0);
    // The window's id is looked up from the process id.
    window_ = shownWindowOf(field.pid());
    QVERIFY(window_ != 0);
    // Wait until the field is drawn before the clients report anything.
    QTRY_VERIFY_WITH_TIMEOUT(picture().hasField(), kShowTimeoutMs);

    // Player 1 facing up, player 2 turned to the right: two tanks, each in a colour of its own.
    LoopbackServer::Peer first = connectToLoopback(field.port());
    LoopbackServer::Peer second = connectToLoopback(field.port());
    first.send("1048.0 246.0;0.0\r\n");
    // A line that is not a report comes first on the second connection; the report after it must
    // still be placed.
    second.send("garbage\r\n20250.0 100.0;90.0\r\n");
    const QRectF firstTank = tankBox(48, 246);
    const QRectF secondTank = tankBox(250, 100);
    QTRY_VERIFY_WITH_TIMEOUT(picture().playerColourIn(firstTank) &&
                                 picture().playerColourIn(secondTank),
                             kShowTimeoutMs);
    const FieldPicture both = picture();
    const std::size_t firstColour = *both.playerColourIn(firstTank);
    const std::size_t secondColour = *both.playerColourIn(secondTank);
    // Two players, two different colours.
    QVERIFY(firstColour != secondColour);
    // Nothing of either between them.
    QCOMPARE(both.playerColourIn(QRectF(120, 160, 100, 60)), std::nullopt);
    // A line that is not a report is printed as any other, noted as such.
    QVERIFY(field.waitForEvents(R"(line "garbage" (not a report))", 1));

    // A shell fired from the tank shows in its player's colour, and goes 1.5 s after its last
    // report.
    const QRectF shell = shellBox(48, 216);
    const Clock::time_point shellSent = Clock::now();
    first.send("1148.0 216.0;0.0\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(picture().shows(shell, playerColour(firstColour)), kShowTimeoutMs);
    // Then wait until the shell is no longer drawn.
    QTRY_VERIFY_WITH_TIMEOUT(picture().count(shell, playerColour(firstColour)) == 0,
                             kShowTimeoutMs);
    // The shell must stay at least 1.5 s after it was sent.
    QVERIFY(Clock::now() - shellSent >= 1500ms);
    // The tank that fired keeps its place and colour.
    QCOMPARE(picture().playerColourIn(firstTank), firstColour);

    // A player who leaves turns grey at once, and is gone from the field 5 s later.
    const Clock::time_point left = Clock::now();
    // Closing the connection is how a player leaves.
    second.close();
    QTRY_VERIFY_WITH_TIMEOUT(picture().shows(secondTank, kLeaverGrey) &&
                                 !picture().playerColourIn(secondTank),
                             kShowTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(picture().count(secondTank, kLeaverGrey) == 0, kShowTimeoutMs);
    // The grey tank must remain for at least 5 s.
    QVERIFY(Clock::now() - left >= 5s);
    QCOMPARE(picture().playerColourIn(firstTank), firstColour);

    // A tank that drives on, four steps at once after its quiet seconds, leaves nothing of itself
    // or its number where it was.
    const QRectF firstNumber(84, 250, 20, 22);
    QVERIFY(picture().count(firstNumber, playerColour(firstColour)) > 0);
    first.send("1048.0 206.0;0.0\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(picture().playerColourIn(tankBox(48, 206)), firstColour,
                              kShowTimeoutMs);
    // No pixel of the player's colour stays in the old tank box or in the old number box.
    QCOMPARE(picture().count(firstTank, playerColour(firstColour)), 0);
    QCOMPARE(picture().count(firstNumber, playerColour(firstColour)), 0);

    // SIGTERM stops it as Ctrl-C does.
    field.process().terminate();
    QVERIFY(field.process().waitForFinished(10000));
    QCOMPARE(field.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(field.process().exitCode(), 0);
    // The field's last event names the signal that stopped it.
    QCOMPARE(field.events().constLast(), "stopped by SIGTERM");
}

// Two clients at the start spot: player 2 drives one step, player 1 fires through it at once and
// again once its first 3 s on the field are over; then the round of 8 s ends.
void TankFieldTest::timedRoundAtTheStartSpotScoresAfterTheSpawnProtection()
{
    // A timed round of 8 s, no web page.
    ServerProcess field(TANK_FIELD_PATH, {"--no-web", "--round-seconds", "8"});
    QVERIFY(field.port() != 0);
    LoopbackServer::Peer shooter = connectToLoopback(field.port());
    LoopbackServer::Peer target = connectToLoopback(field.port());
    target.send("2048.0 246.0;0.0\r\n");
    // The schedule below counts from when the target's line was logged, so the shots' times are
    // measured from the target's arrival.
    QVERIFY(field.waitForEvents(R"(line "2048.0 246.0;0.0")", 1));
    QElapsedTimer sinceTheTargetCame;
    sinceTheTargetCame.start();

    // A shot at 1 s, two moves at 2 s and 3 s, and the same shot again at 4 s.
    sendOnTime(shooter, sinceTheTargetCame,
               {{1000, "1148.0 226.0;0.0\r\n"},
                {2000, "1148.0 196.0;0.0\r\n"},
                {3000, "1148.0 166.0;0.0\r\n"},
                {4000, "1148.0 226.0;0.0\r\n"}});
    // Both shots from the start spot must be logged.
    QVERIFY(field.waitForEvents(R"(line "1148.0 226.0;0.0")", 2));
    QTRY_VERIFY_WITH_TIMEOUT(!field.events().filter(R"("1" hit)").isEmpty(), kShowTimeoutMs);
    const QStringList events = field.events();
    const QString hit = events.filter(R"("1" hit)").constFirst();
    // The hit comes after the last of those shots, so it is the one at 4 s that scored, not the
    // one at 1 s.
    QVERIFY(events.indexOf(hit) > events.lastIndexOf(QRegularExpression(R"(1148\.0 226\.0)")));

    // Up to 15 s for the 8 s round to end.
    QVERIFY(field.waitForEvents(R"(round over: "1" 1, "2" 0)", 1, 15s));
    QVERIFY(field.waitForEvents("new round (time is up)", 1));
    // Exactly one hit in the whole round, so the first shot did not score.
    QCOMPARE(field.events().filter(" hit ").size(), 1);

    // The field shows the result over its middle, the one winner in their colour, for a few
    // seconds.
    window_ = shownWindowOf(field.pid());
    QVERIFY(window_ != 0);
    const QRectF result(40, 190, 300, 100);
    QTRY_VERIFY_WITH_TIMEOUT(picture().shows(result, kRoundResultPanel), kShowTimeoutMs);
    QVERIFY(picture().playerColourIn(result));
    // The panel goes away again within the timeout.
    QTRY_VERIFY_WITH_TIMEOUT(picture().count(result, kRoundResultPanel) == 0, kShowTimeoutMs);
}

// The playtest's ghost: "10148.0 226.0;0.0" is player 10's shell fired from the start, and also
// player 1's tank at X 148.
void TankFieldTest::playerWhoFiresBeforeDrivingLeavesNoGhostTank()
{
    ServerProcess field(TANK_FIELD_PATH, {"--no-web"});
    QVERIFY(field.port() != 0);
    window_ = shownWindowOf(field.pid());
    QVERIFY(window_ != 0);
    QTRY_VERIFY_WITH_TIMEOUT(picture().hasField(), kShowTimeoutMs);

    LoopbackServer::Peer ten = connectToLoopback(field.port());
    // The only report from player 10 is a shell fired from the start spot.
    ten.send("10148.0 226.0;0.0\r\n");
    const QRectF start = tankBox(48, 256);
    // Player 10's tank appears at the start spot, (48, 256).
    QTRY_VERIFY_WITH_TIMEOUT(picture().playerColourIn(start), kShowTimeoutMs);
    // Nothing is drawn at the ghost's place, x 148 and y 226.
    QCOMPARE(picture().playerColourIn(tankBox(148, 226)), std::nullopt);
}

void TankFieldTest::portInUseIsOneLineAndStatus3WithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    // PORT is replaced by the occupied port, in the arguments and in the expected message alike.
    QTest::newRow("the game's port")
        << QStringList{"--port", "PORT"} << "cannot listen on 127.0.0.1:PORT";
    QTest::newRow("the page's port, named") << QStringList{"--port", "0", "--web-port", "PORT"}
                                            << "cannot serve the page on 127.0.0.1:PORT";
}

void TankFieldTest::portInUseIsOneLineAndStatus3WithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    // Holds the port open for the test's duration, so the field cannot bind it.
    LoopbackServer occupant;
    const QString port = QString::number(occupant.port());

    QProcess field;
    // No display is set, so exit code 3 shows the port error comes before any display check.
    runWithoutDisplay(field);
    field.start(TANK_FIELD_PATH,
                QStringList{"--address", "127.0.0.1"} + arguments.replaceInStrings("PORT", port));
    QVERIFY(field.waitForFinished(10000));

    QCOMPARE(field.exitStatus(), QProcess::NormalExit);
    QCOMPARE(field.exitCode(), 3);
    QCOMPARE(field.readAllStandardOutput(), QByteArray());
    // Exactly one line, with the system's reason appended.
    QCOMPARE(QString::fromLatin1(field.readAllStandardError()),
             "tank-field: " + error.replace("PORT", port) + ": Address already in use\n");
}

void TankFieldTest::servesRefereesAndShowsThePageWithoutADisplay()
{
    // Web port 0 lets the field pick a free port, reported in its second event.
    ServerProcess field(TANK_FIELD_PATH, {"--no-window", "--web-port", "0"}, runWithoutDisplay);
    QVERIFY(field.port() != 0);
    // The first event states the address and the game port that players can join.
    QCOMPARE(field.nextEvent(), QString("only this machine can join, at 127.0.0.1, port %1 (the "
                                        "client connects to port 1234 only)")
                                    .arg(field.port()));
    const std::optional<quint16> pagePort = pagePortOf(field.nextEvent());
    QVERIFY2(pagePort, qPrintable(field.events().join('\n')));
    // No platform of Qt's, so nothing that could open a window or talk to a display.
    const std::vector<std::string> mapped = mappedFiles(pid_t(field.pid()));
    QVERIFY(!mapped.empty());
    for (const std::string &path : mapped)
        QVERIFY2(path.find("/platforms/") == std::string::npos, path.c_str());

    // It referees: player 1 fires straight up at player 2's tank, and hits it.
    LoopbackServer::Peer shooter = connectToLoopback(field.port());
    LoopbackServer::Peer target = connectToLoopback(field.port());
    placeTheDuelsTanks(shooter, target);
    // The shots are timed only after the shooter's tank line has been logged.
    QVERIFY(field.waitForEvents(QString(R"(line "%1")").arg(support::duel::kShooterTank), 1));
    QElapsedTimer sinceTheyCame;
    sinceTheyCame.start();
    hitTheTarget(shooter, sinceTheyCame);
    // Exactly one hit, by player 1.
    QTRY_VERIFY_WITH_TIMEOUT(field.events().filter(R"("1" hit )").size() == 1, kShowTimeoutMs);

    // And a browser sees the page, and on it the game with the point scored.
    QNetworkAccessManager network;
    // A plain GET of the page's root.
    QNetworkReply *reply = network.get(QNetworkRequest(pageUrl(*pagePort, "/")));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(kShowTimeoutMs));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    PageViewer viewer(pageUrl(*pagePort, "/live", "ws"));
    // The first message is the page's greeting; the second is taken as a frame of the game.
    QTRY_VERIFY_WITH_TIMEOUT(viewer.messages().size() >= 2, kShowTimeoutMs);
    const QJsonObject frame = viewer.message(1);
    // Both tanks appear in the frame.
    QCOMPARE(frame.value("t").toArray().size(), 2);
    // The scoreboard's first place is the shooter's, with the point.
    const QJsonValue first = frame.value("o").toArray().at(0).toArray().at(1);
    QJsonArray leader;
    for (const QJsonValue &player : frame.value("p").toArray())
        if (player.toArray().at(0) == first)
            leader = player.toArray();
    // The row's name is "1" and its points are 1.
    QCOMPARE(leader.at(1), "1");
    QCOMPARE(leader.at(4), 1);

    field.process().terminate();
    QVERIFY(field.process().waitForFinished(10000));
    QCOMPARE(field.process().exitCode(), 0);
    QCOMPARE(field.events().constLast(), "stopped by SIGTERM");
}

void TankFieldTest::saysHowRoundsEndAndPlayersComeBack_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("started");

    // The default allows rejoining within 60 s; rounds are untimed unless --round-seconds is
    // given.
    QTest::newRow("by default") << QStringList() << ", untimed rounds, rejoin within 60 s";
    QTest::newRow("no rejoining") << QStringList{"--rejoin-seconds", "0"} << ", untimed rounds";
    QTest::newRow("both") << QStringList{"--round-seconds", "30", "--rejoin-seconds=5"}
                          << ", rounds of 30 s, rejoin within 5 s";
}

// The log's first event after the date names what a replay needs to play the game again.
void TankFieldTest::saysHowRoundsEndAndPlayersComeBack()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, started);

    ServerProcess field(TANK_FIELD_PATH, QStringList{"--no-web", "--no-window"} + arguments);
    QVERIFY(field.port() != 0);
    // Index 1, since the first event is the date.
    const QString event = field.events().value(1);
    QVERIFY2(event.startsWith("tank-field ") && event.endsWith(" started" + started),
             qPrintable(event));
}

void TankFieldTest::badOptionsAreAUsageError_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // Each row gives a bad value and the exact message expected for it.
    const auto roundSeconds = [](const QString &seconds) {
        return QStringList{"--round-seconds", seconds};
    };
    const auto badSeconds = [](const QString &seconds) {
        return "--round-seconds needs a whole number of seconds from 1 to 86400, not '" + seconds +
               "'";
    };
    // Zero, one over the top, a fraction, an explicit plus sign and an empty value are all
    // refused.
    for (const char *seconds : {"0", "86401", "1.5", "+5", ""})
        QTest::addRow("round seconds '%s'", seconds)
            << roundSeconds(seconds) << badSeconds(seconds);
    // Zero is allowed for rejoining, so −1 is the value below the range.
    for (const QString seconds : {"-1", "86401", "1.5", ""})
        QTest::addRow("rejoin seconds '%s'", qPrintable(seconds))
            << QStringList{"--rejoin-seconds", seconds}
            << "--rejoin-seconds needs a whole number of seconds from 0 to 86400, not '" + seconds +
                   "'";
    // The message is the same whichever of the two options comes first.
    const QString replayNeedsWindow =
        "--replay shows the game in its window: it does not go with --no-window";
    QTest::newRow("a replay without a window")
        << QStringList{"--replay", "game.log", "--no-window"} << replayNeedsWindow;
    QTest::newRow("no window for a replay")
        << QStringList{"--no-window", "--replay", "game.log"} << replayNeedsWindow;
}

void TankFieldTest::badOptionsAreAUsageError()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    QProcess field;
    // Port 0 so that a run which wrongly starts does not collide with a fixed port.
    field.start(TANK_FIELD_PATH, QStringList{"--port", "0"} + arguments);
    QVERIFY(field.waitForFinished(10000));

    // Exit code 2 for a usage error, with the usage text on the next line.
    QCOMPARE(field.exitCode(), 2);
    QCOMPARE(field.readAllStandardOutput(), QByteArray());
    const QStringList err = QString::fromLatin1(field.readAllStandardError()).split('\n');
    QCOMPARE(err.value(0), "tank-field: " + message);
    QVERIFY2(err.value(1).startsWith("Usage: tank-field "), qPrintable(err.value(1)));
}

void TankFieldTest::aReplayTellsWhatItCannotReadAndTakesNoPlayers()
{
    QTemporaryDir folder;
    const QString missing = folder.filePath("missing.log");
    QProcess unread;
    runWithoutDisplay(unread);
    // A missing file is reported with the system's reason and exit code 1, before any display is
    // needed.
    unread.start(TANK_FIELD_PATH, {"--replay", missing, "--no-web"});
    QVERIFY(unread.waitForFinished(10000));
    QCOMPARE(unread.exitCode(), 1);
    QCOMPARE(QString::fromLocal8Bit(unread.readAllStandardError()),
             "tank-field: cannot read " + missing + ": No such file or directory\n");

    // Garbage, and a last line cut short.
    const QString damaged = writtenFile(folder, "damaged.log",
                                        "10:00:00.000 date 2026-12-16 +00:00\n"
                                        "10:00:00.000 tank-field 1.0.0 started, untimed rounds\n"
                                        "10:00:01.000 127.0.0.1:40001 connected\n"
                                        "\x01garbage\n"
                                        "10:00:02.000 127.0.0.1:40001 line \"1048.0 246.0;0.0\"\n"
                                        "10:00:03.000 127.0.0.1:40001 line \"1048.0 2");
    // It takes no players: the port that it is given stays the test's.
    LoopbackServer occupant;
    QProcess replaying;
    replaying.start(TANK_FIELD_PATH,
                    {"--replay", damaged, "--port", QString::number(occupant.port()), "--no-web"});
    QStringList said;
    // Accumulates standard error across polls and counts the lines that name a line of the file.
    const auto linesTold = [&] {
        said +=
            QString::fromLatin1(replaying.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
        return said.filter(": line ").size();
    };
    QTRY_VERIFY_WITH_TIMEOUT(linesTold() >= 2, kShowTimeoutMs);
    const QString file = "tank-field: " + damaged;
    // Exactly two problems are reported, one for each damaged line.
    QCOMPARE(said.filter(": line ").size(), 2);
    QVERIFY2(said.filter(file + ": line 4: no time of day").size() == 1,
             qPrintable(said.join('\n')));
    QVERIFY2(said.filter(file + ": line 6: a quoted text").size() == 1,
             qPrintable(said.join('\n')));
    // Damaged lines do not end the replay.
    QCOMPARE(replaying.state(), QProcess::Running);

    replaying.terminate();
    QVERIFY(replaying.waitForFinished(10000));
    QCOMPARE(replaying.exitStatus(), QProcess::NormalExit);
    // A terminated replay ends normally with code 0.
    QCOMPARE(replaying.exitCode(), 0);
    QCOMPARE(replaying.readAllStandardOutput(), QByteArray());
}

void TankFieldTest::aFileThatIsNoLogIsNotReplayed_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("told");

    // Every Linux system has it.
    QTest::newRow("/etc/passwd") << "/etc/passwd"
                                 << "/etc/passwd is not a log of tank-server or tank-field: ";
    // A directory cannot be read at all.
    QTest::newRow("a directory") << "."
                                 << "cannot read .: Is a directory";
}

void TankFieldTest::aFileThatIsNoLogIsNotReplayed()
{
    QFETCH(QString, file);
    QFETCH(QString, told);

    QProcess replaying;
    replaying.start(TANK_FIELD_PATH, {"--replay", file, "--no-web"});
    QVERIFY(replaying.waitForFinished(10000));
    QCOMPARE(replaying.exitStatus(), QProcess::NormalExit);
    QCOMPARE(replaying.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(replaying.readAllStandardError());
    // Exactly one line on standard error.
    QVERIFY2(said.startsWith("tank-field: " + told) && said.count('\n') == 1, qPrintable(said));
}

void TankFieldTest::aReplayOfTimesFarApartEndsAtOnce_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QString>("jump");

    QFile sampleFile(SAMPLE_GAME_PATH);
    QVERIFY(sampleFile.open(QIODevice::ReadOnly));
    const QList<QByteArray> sample = sampleFile.readAll().split('\n');
    // The sample's first line must be its date line.
    QVERIFY(sample.value(0).contains(" date 2026-"));
    // Its first lines then read as 1970's; its rounds last 60 s.
    QList<QByteArray> late = sample;
    late.move(0, 113);
    QTest::newRow("the sample's date line at line 114")
        << late.join('\n') << "line 115: its time is 20804 days";
    QList<QByteArray> yearLater = sample;
    yearLater.insert(700, yearLater[700].left(13) + "date 2027-12-17 +00:00");
    QTest::newRow("a date line a year later")
        << yearLater.join('\n') << "line 702: its time is 365 days";
}

void TankFieldTest::aReplayOfTimesFarApartEndsAtOnce()
{
    QFETCH(QByteArray, log);
    QFETCH(QString, jump);

    QTemporaryDir folder;
    const QString file = writtenFile(folder, "game.log", log);
    QProcess replaying;
    replaying.start(TANK_FIELD_PATH, {"--replay", file, "--no-web"});
    QString said;
    // Reads standard error as it comes until the jump is named; the test does not wait for the
    // replay to finish.
    QTRY_VERIFY_WITH_TIMEOUT(
        (said += QString::fromLatin1(replaying.readAllStandardError())).contains(jump),
        kShowTimeoutMs);
    replaying.terminate();
    QVERIFY(replaying.waitForFinished(5000));
    QCOMPARE(replaying.exitCode(), 0);
    // All that loading found, the jump alone.
    said += QString::fromLatin1(replaying.readAllStandardError());
    // The jump must be the only problem found in the whole log.
    QVERIFY2(said.count(": line ") == 1, qPrintable(said));
}

void TankFieldTest::aReplayIsShownOnThePageWithNothingToJoin()
{
    // A live tank-field's log, its page's line with the rest.
    QTemporaryDir folder;
    // Includes the "watching at" line that a live field writes, which the replay must read without
    // complaint.
    const QString log = writtenFile(folder, "game.log",
                                    "10:00:00.000 date 2026-12-16 +00:00\n"
                                    "10:00:00.000 tank-field 1.0.0 started, untimed rounds\n"
                                    "10:00:00.000 listening on 127.0.0.1:1234\n"
                                    "10:00:00.000 watching at http://127.0.0.1:8080/\n"
                                    "10:00:00.500 127.0.0.1:40001 connected\n"
                                    "10:00:01.000 127.0.0.1:40001 line \"1048.0 246.0;0.0\"\n");
    QProcess replaying;
    // Web port 0, so the replay reports the port it picked.
    replaying.start(TANK_FIELD_PATH,
                    {"--replay", log, "--address", "127.0.0.1", "--web-port", "0"});
    QStringList printed;
    // Rereads standard output on each call and returns the first page port found in any event so
    // far.
    const auto pagePort = [&] {
        printed += QString::fromLatin1(replaying.readAllStandardOutput()).split('\n');
        for (const QString &line : printed)
            if (const std::optional<quint16> port = pagePortOf(eventOf(line).value_or("")))
                return port;
        return std::optional<quint16>();
    };
    QTRY_VERIFY_WITH_TIMEOUT(pagePort(), kShowTimeoutMs);

    PageViewer viewer(pageUrl(*pagePort(), "/live", "ws"));
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.messages().empty(), kShowTimeoutMs);
    // The greeting offers no addresses to join, since a replay takes no players, and only the
    // replay's own page.
    const QJsonObject join = viewer.message(0).value("hello").toObject().value("join").toObject();
    QCOMPARE(join.value("addresses").toArray(), QJsonArray());
    QCOMPARE(join.value("pages").toArray(), QJsonArray{pageUrl(*pagePort(), "/").toString()});
    // The replay plays from the start: its tank comes where the log put it, centred on (63, 261).
    const auto tankShown = [&] {
        for (qsizetype i = 1; i < viewer.messages().size(); ++i)
            for (const QJsonValue &tank : viewer.message(i).value("t").toArray())
                if (tank.toArray().at(1) == 63 && tank.toArray().at(2) == 261)
                    return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(tankShown(), kShowTimeoutMs);
    // Every line of the log read, the page's too.
    const QString said = QString::fromLocal8Bit(replaying.readAllStandardError());
    // No line of the log may be reported as unreadable.
    QVERIFY2(!said.contains(": line "), qPrintable(said));

    replaying.terminate();
    QVERIFY(replaying.waitForFinished(10000));
    QCOMPARE(replaying.exitCode(), 0);
}

void TankFieldTest::withoutADisplayItSaysSoInOneLineAndEndsWithStatus4_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");

    QTest::newRow("a live game")
        << QStringList{"--address", "127.0.0.1", "--port", "0", "--no-web"}
        << "tank-field: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
           "set); --no-window serves the game without one";
    // LOG is replaced by the path of a small written log.
    QTest::newRow("a replay") << QStringList{"--replay", "LOG", "--no-web"}
                              << "tank-field: no display to show the replay on (neither DISPLAY "
                                 "nor WAYLAND_DISPLAY is set)";
}

void TankFieldTest::withoutADisplayItSaysSoInOneLineAndEndsWithStatus4()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);

    QTemporaryDir folder;
    const QString log = writtenFile(folder, "game.log",
                                    "10:00:00.000 date 2026-12-16 +00:00\n"
                                    "10:00:00.000 tank-field 1.0.0 started, untimed rounds\n");
    QProcess field;
    runWithoutDisplay(field);
    QElapsedTimer sinceStarted;
    sinceStarted.start();
    // replaceInStrings changes arguments in place.
    field.start(TANK_FIELD_PATH, arguments.replaceInStrings("LOG", log));
    QVERIFY(field.waitForFinished(10000));

    QCOMPARE(field.exitStatus(), QProcess::NormalExit);
    QCOMPARE(field.exitCode(), 4);
    QCOMPARE(field.readAllStandardOutput(), QByteArray());
    QCOMPARE(QString::fromLatin1(field.readAllStandardError()), said + '\n');
    // It must fail within 5 s, not wait for a display.
    QVERIFY(sinceStarted.elapsed() < 5000);
}

// The menu's entry starts it with no terminal to show what it says: the box says it as well.
void TankFieldTest::startedFromTheMenuAFailureShowsInAMessageBoxToo()
{
    LoopbackServer occupant;
    const QString port = QString::number(occupant.port());
    QProcess field;
    // The port is occupied, so the start fails, and --from-menu makes the field show the failure
    // in a box as well.
    field.start(TANK_FIELD_PATH,
                {"--from-menu", "--address", "127.0.0.1", "--port", port, "--no-web"});
    QVERIFY(field.waitForStarted());
    const quint32 box = shownWindowOf(field.processId());
    QVERIFY(box != 0);
    QCOMPARE(runXTool("xdotool", {"getwindowname", QString::number(box)}), "Tank Field");
    // The process waits while the box is shown.
    QCOMPARE(field.state(), QProcess::Running);

    // Focus first, so that Return goes to the box.
    runXTool("xdotool", {"windowfocus", "--sync", QString::number(box)});
    runXTool("xdotool", {"key", "Return"});
    QVERIFY(field.waitForFinished(10000));
    // Code 3, as for a port in use without a display.
    QCOMPARE(field.exitCode(), 3);
    QCOMPARE(QString::fromLatin1(field.readAllStandardError()).section('\n', 0, 0),
             "tank-field: cannot listen on 127.0.0.1:" + port + ": Address already in use");
}

// As a dedicated game server takes its host's commands: a line each on standard input, the
// answers on standard error, the log's lines on standard output as the window's button prints
// them.
void TankFieldTest::aHeadlessHostEndsRoundsFromItsConsole()
{
    QTemporaryDir folder;
    const QString answers = folder.filePath("answers");
    // Standard error goes to a file so that the answers stay apart from the events on standard
    // output.
    ServerProcess field(TANK_FIELD_PATH, {"--no-window", "--no-web"}, [&](QProcess &process) {
        runWithoutDisplay(process);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.setStandardErrorFile(answers);
    });
    QVERIFY(field.port() != 0);
    // Reads the whole file again on each call.
    const auto answered = [&] {
        QFile file(answers);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    };
    LoopbackServer::Peer player = connectToLoopback(field.port());
    player.send("1048.0 246.0;0.0\r\n");
    QVERIFY(field.waitForEvents(R"(line "1048.0 246.0;0.0")", 1));

    // Surrounding spaces are trimmed and an empty line is ignored, so five lines of input give
    // four commands.
    field.process().write("help\n  status \n\nnew game\nnew round\n");
    // Eight lines: four of help, then one answer each from status, the unknown command and the new
    // round.
    QTRY_VERIFY_WITH_TIMEOUT(answered().size() >= 8, kShowTimeoutMs);
    const QStringList said = answered();
    QCOMPARE(said.value(0), "Commands, one a line:");
    QVERIFY2(said.value(1).startsWith("  new round  end the round now"), qPrintable(said.value(1)));
    QVERIFY2(said.value(2).startsWith("  status     "), qPrintable(said.value(2)));
    QVERIFY2(said.value(3).startsWith("  help       "), qPrintable(said.value(3)));
    // Status lists the one player; the unknown command is named; the new round reports its result.
    QCOMPARE(said.mid(4), (QStringList{"1 player connected", "  1. 1: 0 points, 0 hits taken",
                                       R"(unknown command "new game"; "help" lists the commands)",
                                       "Round over: nobody scored (1: 0)"}));
    // The new round is logged like a round that ended by itself, followed by the start of the next
    // one.
    QVERIFY(field.waitForEvents(R"(round over: "1" 0)", 1));
    QCOMPARE(field.events().constLast(), "new round");

    // The end of its input changes nothing: the game goes on.
    field.process().closeWriteChannel();
    player.send("1058.0 246.0;90.0\r\n");
    QVERIFY(field.waitForEvents(R"(line "1058.0 246.0;90.0")", 1));
    QCOMPARE(field.process().state(), QProcess::Running);
    // No new answers appear after the end of input.
    QCOMPARE(answered().size(), said.size());
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TankFieldTest)
#include "tst_tank_field.moc"
