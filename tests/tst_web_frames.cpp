// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game_fixture.h"
#include "views/join_info.h"
#include "web/frame_json.h"
#include "web/hello_json.h"
#include "web/live_frames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

using Clock = game::GameState::Clock;

// The tank's name is its id in decimal, and its pose is the top-left corner and angle as given.
game::TankView tank(game::ConnectionId id, double x, double y, double angle = 0)
{
    return {id, std::to_string(id), int(id % 9), {{x, y}, angle}, true, true, false, false};
}

// A scoreboard line with the given points. It is connected unless the caller says otherwise.
game::ScoreLine line(game::ConnectionId id, std::uint64_t points, bool connected = true)
{
    return {id, std::to_string(id), int(id % 9), "127.0.0.1:4000", 1, 0, 0, {}, points,
            0,  connected,          {}};
}

// Two players, 1 ahead of 2, each with a tank; 1 has a shell in flight.
views::GameViews twoPlayers()
{
    views::GameViews views;
    views.tanks = {tank(1, 48, 246), tank(2, 250, 100, 90)};
    views.shells = {{1, 0, {{48, 150}, 0}}};
    views.scoreboard = {line(1, 1), line(2, 0)};
    views.connectedCount = 2;
    return views;
}

// Text that is not a JSON object gives an empty QJsonObject, so an empty frame parses to {}.
QJsonObject parsed(const QString &frame)
{
    return QJsonDocument::fromJson(frame.toUtf8()).object();
}

} // namespace

// What the page is sent: the change since the last frame, in the page's own terms.
class WebFramesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aChangeHoldsOnlyWhatChanged_data();
    void aChangeHoldsOnlyWhatChanged();
    void aFullFrameHoldsEverything();
    void thingsAreWhereTheWindowDrawsThem();
    void playerNumbersArriveAsTheTextTheWindowShows_data();
    void playerNumbersArriveAsTheTextTheWindowShows();
    void hitsGoFromTheOldestAndComeAfterTheNewest();
    void thePageGetsTheGamesReadingOfItsLines();
    void theHelloSaysHowToJoinInTheWindowsWords();
};

// initTestCase runs once before every test. With TZ set to UTC, the leaver's time point 12 h 34
// min 56.789 s after the clock's epoch reads "12:34:56".
void WebFramesTest::initTestCase()
{
    // A leaver's time, as the clock on the wall tells it, here in a zone of the test's own.
    qputenv("TZ", "UTC");
}

// Each row changes one thing in twoPlayers(), and the expected text is the change frame the page
// gets after the unchanged frame.
void WebFramesTest::aChangeHoldsOnlyWhatChanged_data()
{
    QTest::addColumn<views::GameViews>("after");
    QTest::addColumn<QString>("change");

    QTest::newRow("nothing") << twoPlayers() << "";
    views::GameViews moved = twoPlayers();
    moved.tanks[1].pose.topLeft.y = 90;
    // Tank 2's top-left y goes from 100 to 90, and the page gets its centre: 250 + 15 = 265 and 90
    // + 15 = 105.
    QTest::newRow("a tank moved") << moved << R"({"t":[[2,265,105,90,1]]})";
    views::GameViews shellGone = twoPlayers();
    shellGone.shells.clear();
    // A removed shell is sent only by its id, under "sx".
    QTest::newRow("a shell went") << shellGone << R"({"sx":[1]})";
    views::GameViews scored = twoPlayers();
    // Player 2 now leads with 2 points, so it moves to rank 0.
    scored.scoreboard = {line(2, 2), line(1, 1)};
    // Only the scorer: the page ranks the others again from their points.
    QTest::newRow("a point changed the order")
        << scored << R"({"o":[[0,2]],"p":[[2,"2","2",2,2,0,1,""]]})";
    views::GameViews left = twoPlayers();
    left.scoreboard[1].connected = false;
    left.tanks[1].connected = false;
    left.connectedCount = 1;
    left.scoreboard[1].leftAt = Clock::time_point(
        std::chrono::hours(12) + std::chrono::minutes(34) + std::chrono::milliseconds(56789));
    // The milliseconds of the leaving time are dropped, and "c" carries the new connected count of
    // 1.
    QTest::newRow("a player left") << left << R"({"c":1,"p":[[2,"2","2",2,0,0,0,"12:34:56"]]})";
    views::GameViews joined = twoPlayers();
    joined.scoreboard.push_back(line(3, 0));
    // The newcomer is placed at rank 2, behind the two existing players.
    QTest::newRow("a player came") << joined << R"({"o":[[2,3]],"p":[[3,"3","3",3,0,0,1,""]]})";
    views::GameViews round = twoPlayers();
    round.scoreboard = {line(2, 0)};
    // Player 1 missing from the scoreboard is sent as a removal under "px"; the tanks are
    // unchanged, so no "t" appears.
    QTest::newRow("a new round forgot a player") << round << R"({"px":[1]})";
    views::GameViews timed = twoPlayers();
    timed.roundTimeLeft = std::chrono::milliseconds(64500);
    // 64500 ms is shown as 1:05: the half second is rounded up here, unlike the recording time,
    // which drops it.
    QTest::newRow("the countdown") << timed << R"({"r":"Round ends in 1:05"})";
    views::GameViews ended = twoPlayers();
    ended.roundResult =
        game::RoundResult{Clock::now(), {{1, "1", 1, 3, true}, {2, "", 2, 0, false}}};
    QTest::newRow("a round's result, titled as the window titles it")
        << ended << R"({"w":["1 wins with 3 points",[["1",1,3,1],["\"\"",2,0,0]]]})";
    views::GameViews hit = twoPlayers();
    hit.hits = {{1, Clock::now(), 1, "1", "", 1, 2, "2", "", {265.04, 115.0}}};
    hit.tanks[1].recentlyHit = true;
    // The hit point 265.04 is sent as 265, and tank 2 at 250, 100 is sent with centre 265, 115.
    QTest::newRow("a hit") << hit << R"({"h":[[265,115,1]],"t":[[2,265,115,90,3]]})";
    views::GameViews shared = twoPlayers();
    shared.sharedNumbers = {{"7", {2, 1}}};
    QTest::newRow("players who share a number")
        << shared << R"({"n":[["two players are 7: one of you, change your number",2,1]]})";
    views::GameViews free = twoPlayers();
    free.freeNumbers = {"3", "4"};
    QTest::newRow("the numbers that are free")
        << free
        << R"({"j":"Type the address into the client's box, a number of your own into its number )"
           R"(box (3 and 4 are free), and press “con”."})";
    views::GameViews replayed = twoPlayers();
    replayed.playback = views::Playback{true, 0.5};
    QTest::newRow("a replay's speed") << replayed << R"({"rp":"Replay · 0.5×"})";
}

void WebFramesTest::aChangeHoldsOnlyWhatChanged()
{
    QFETCH(views::GameViews, after);
    QFETCH(QString, change);

    web::LiveFrames frames;
    // The first frame sets the starting point, and its text is not checked.
    frames.next(twoPlayers());
    QCOMPARE(frames.next(after), change);
    // Once sent, it is the frame that the next change starts from.
    QCOMPARE(frames.next(after), QString());
}

void WebFramesTest::aFullFrameHoldsEverything()
{
    web::LiveFrames frames;
    // next() does not mark a frame as full; only full() adds "full": 1.
    QVERIFY(!parsed(frames.next(twoPlayers())).contains("full"));
    const QJsonObject full = parsed(frames.full());

    QCOMPARE(full.value("full"), 1);
    QCOMPARE(full.value("t").toArray().size(), 2);
    // A shell's top-left 48, 150 is sent as its centre: 48 + 5 = 53 and 150 + 7.5 = 157.5.
    QCOMPARE(full.value("s").toArray(), QJsonArray({QJsonArray{1, 53, 157.5, 0}}));
    QCOMPARE(full.value("p").toArray().size(), 2);
    // Each pair is a rank and a player id: player 1 first, player 2 second.
    QCOMPARE(full.value("o").toArray(), QJsonArray({QJsonArray{0, 1}, QJsonArray{1, 2}}));
    QCOMPARE(full.value("h").toArray(), QJsonArray());
    QCOMPARE(full.value("r"), "");
    QCOMPARE(full.value("c"), 2);
    // With no round result, "w" is null.
    QCOMPARE(full.value("w"), QJsonValue::Null);
    QCOMPARE(full.value("n"), QJsonArray());
    QCOMPARE(full.value("rp"), "");
    QVERIFY(full.value("j").toString().startsWith("Type the address"));
    // An empty field still says so under every key, so that the page drops what it had.
    web::LiveFrames empty;
    // An empty view is set first, so full() reports the empty state and not an unset one.
    empty.next({});
    for (const char *key : {"t", "s", "p", "o", "h"})
        QCOMPARE(parsed(empty.full()).value(key), QJsonArray());
}

void WebFramesTest::thingsAreWhereTheWindowDrawsThem()
{
    views::GameViews views;
    // A tank's centre; one beyond the right edge at the edge; a shell's centre, to a tenth.
    views.tanks = {tank(1, 100, 200), tank(2, 500, 200)};
    views.tanks[1].onField = false;
    views.shells = {{1, 0, {{10.04, 20.06}, 33.33}}};
    const web::Snapshot snapshot = web::snapshotOf(views);

    // A tank's centre lies 15 from its top-left on each axis: 100, 200 gives 115, 215.
    QCOMPARE(snapshot.tanks.at(1), (web::TankMark{115, 215, 0, true, false}));
    // Tank 2, off the field at x 500, is drawn at x 380.
    QCOMPARE(snapshot.tanks.at(2), (web::TankMark{380, 215, 0, false, false}));
    // 10.04 + 5 = 15.04 gives 15; 20.06 + 7.5 = 27.56 gives 27.6; the angle 33.33 gives 33.3.
    QCOMPARE(snapshot.shells.at(1), (web::ShellMark{15, 27.6, 33.3}));
}

void WebFramesTest::playerNumbersArriveAsTheTextTheWindowShows_data()
{
    QTest::addColumn<std::optional<std::string>>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");

    // The name column is what the list shows and the label column is what the tank carries. An
    // empty number is named "\"\"" with an empty label, and a missing number is named with a dash.
    QTest::newRow("markup stays text") << std::optional<std::string>("<b>x</b>") << "<b>x</b>"
                                       << "<b>x</b>";
    QTest::newRow("quotes and backslashes") << std::optional<std::string>(R"("\)") << R"("\)"
                                            << R"("\)";
    // Each of the three bytes after "a" becomes its own U+FFFD, even though the last two form a
    // valid UTF-8 character.
    QTest::newRow("control and non-ASCII bytes")
        << std::optional<std::string>("a\x01\xc3\xa9") << "a\ufffd\ufffd\ufffd"
        << "a\ufffd\ufffd\ufffd";
    QTest::newRow("empty") << std::optional<std::string>("") << "\"\""
                           << "";
    QTest::newRow("no report yet") << std::optional<std::string>() << "\u2014"
                                   << "";
}

void WebFramesTest::playerNumbersArriveAsTheTextTheWindowShows()
{
    QFETCH(std::optional<std::string>, number);
    QFETCH(QString, name);
    QFETCH(QString, label);

    views::GameViews views;
    views.scoreboard = {line(1, 0)};
    views.scoreboard[0].playerNumber = number;
    web::LiveFrames frames;
    // A fresh LiveFrames sends everything in its first change, so the player appears under "p".
    // Index 1 holds the name and index 2 the label.
    const QJsonArray player = parsed(frames.next(views)).value("p").toArray().at(0).toArray();

    QCOMPARE(player.at(1).toString(), name);
    QCOMPARE(player.at(2).toString(), label);
}

void WebFramesTest::hitsGoFromTheOldestAndComeAfterTheNewest()
{
    const auto hitAt = [](std::uint64_t sequence, double x) {
        return game::HitEvent{sequence, Clock::now(), 1, "1", "", 0, 2, "2", "", {x, 100}};
    };
    const auto hits = [](std::vector<game::HitEvent> events) {
        views::GameViews views;
        views.hits = std::move(events);
        return views;
    };
    web::LiveFrames frames;
    // Hit 0 is the starting point of the list.
    frames.next(hits({hitAt(0, 10)}));

    // Only the hit added after the newest one already sent goes out.
    QCOMPARE(frames.next(hits({hitAt(0, 10), hitAt(1, 20)})), R"({"h":[[20,100,0]]})");
    // "hd" counts the hits dropped from the oldest end of the list: here one.
    QCOMPARE(frames.next(hits({hitAt(1, 20)})), R"({"hd":1})");
    // One hit dropped and one added are sent in the same frame.
    QCOMPARE(frames.next(hits({hitAt(2, 30)})), R"({"h":[[30,100,0]],"hd":1})");
    // A new round: none stays, and the list starts again.
    frames.next(hits({hitAt(2, 30), hitAt(3, 40)}));
    // Both earlier hits are dropped and the new one is added.
    QCOMPARE(frames.next(hits({hitAt(4, 50)})), R"({"h":[[50,100,0]],"hd":2})");
}

// A leaver who came first, a player who fires before driving, whose line is also another
// player's tank elsewhere, and a player whose tank then jumps: on the page as in the window.
void WebFramesTest::thePageGetsTheGamesReadingOfItsLines()
{
    support::GameFixture game;
    game.open(1);
    game.send(1, "3048.0 246.0;0.0");
    game.close(1, 0.5);
    game.open(2, 1);
    game.send(2, "10148.0 226.0;0.0", 1);
    game.open(3, 1);
    game.send(3, "2048.0 246.0;0.0", 1);
    // The jump is judged implausible, and the player's tank stays where it was.
    QVERIFY(!game.send(3, "20300.0 100.0;0.0", 2).plausible);

    const web::Snapshot snapshot = web::snapshotOf(views::viewsOf(game.state, game.at(2)));
    // The leaver who came first is ranked last, behind the two players still connected.
    QCOMPARE(snapshot.order, (std::vector<game::ConnectionId>{2, 3, 1}));
    // Player 2's name, "10", is taken from the line it sent.
    QCOMPARE(snapshot.players.at(2).name, "10");
    // Player 10's tank where every tank starts, none at X 148; player 2's where it drove.
    QCOMPARE(snapshot.tanks.at(2).x, 63);
    QCOMPARE(snapshot.tanks.at(2).y, 271);
    QCOMPARE(snapshot.tanks.at(3).x, 63);
    QCOMPARE(snapshot.tanks.at(3).y, 261);
}

void WebFramesTest::theHelloSaysHowToJoinInTheWindowsWords()
{
    const std::vector<views::InterfaceAddress> lan{{"192.168.1.20", true, true, false}};
    const views::JoinInfo join = views::joinInfo("0.0.0.0", 30100, 8080, lan);
    const views::QrCode qr = views::pageQrCode(join);
    const QJsonObject hello = parsed(web::helloText(join, qr, {10, 10})).value("hello").toObject();
    const QJsonObject shown = hello.value("join").toObject();

    QCOMPARE(shown.value("headline"), "Join at 192.168.1.20, port 30100");
    QCOMPARE(shown.value("portNote"), "The client connects to port 1234 only, never to 30100.");
    QCOMPARE(shown.value("page"), "Watch in a browser: http://192.168.1.20:8080/");
    // The code's rows within its quiet zone, 4 light modules on every side.
    const QJsonArray rows = shown.value("qr").toArray();
    // 4 light modules on each side add 8 rows to the code's size.
    QCOMPARE(rows.size(), qr.size + 8);
    const QString light(rows.size(), '0');
    // Rows 0 and 3 are the first and last of the top quiet-zone band, and the last two indices are
    // those of the bottom band.
    for (int edge : {0, 3, int(rows.size()) - 4, int(rows.size()) - 1})
        QCOMPARE(rows.at(edge).toString(), light);
    for (const QJsonValue &row : rows) {
        QCOMPARE(row.toString().size(), rows.size());
        // Each row is as long as the matrix is high, with a light band of 4 at both ends.
        QVERIFY(row.toString().startsWith("0000") && row.toString().endsWith("0000"));
    }
    // Inside it, the code's first row begins with the top of a finder pattern, 7 dark modules.
    QVERIFY(rows.at(4).toString().startsWith("00001111111"));
    // "run" is sent as a number.
    QVERIFY(hello.value("run").isDouble());
}

QTEST_GUILESS_MAIN(WebFramesTest)
#include "tst_web_frames.moc"
