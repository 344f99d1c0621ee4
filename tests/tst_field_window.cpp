// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "duel.h"
#include "duel_clients.h"
#include "field/field_window.h"
#include "field/qr_view.h"
#include "field/replay_controls.h"
#include "field/scoreboard_model.h"
#include "field/seek_bar.h"
#include "game_log/terminal_log.h"
#include "loopback_server.h"
#include "programs/tank-field/server_notifiers.h"
#include "referee/game_keeper.h"
#include "replay/replay.h"
#include "scoreboard_text.h"
#include "seat/seats.h"
#include "server/line_server.h"
#include "server_process.h"
#include "swarm_game_log.h"
#include "views/game_refresh.h"
#include "views/join_info.h"
#include "views/scoreboard_ranks.h"
#include "views/time_texts.h"

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QAction>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>

using support::connectToLoopback;
using support::hitTheTarget;
using support::LoopbackServer;
using support::placeTheDuelsTanks;
using support::scoreboardText;
using support::writeSwarmGameLog;
using support::WrittenLog;
using support::duel::kShellFromAfar;

namespace {

// Used both as the limit for every QTRY wait in these tests and for the replay's loaded signal. It
// is in milliseconds, so each wait gives up after ten seconds.
constexpr int kTimeoutMs = 10000;

// What the process prints on standard output while this lives, kept in a file.
class PrintedLines {
public:
    // The flush comes before the redirection so that output buffered earlier still reaches the
    // real standard output and not the file. The duplicate of descriptor 1 is what the destructor
    // puts back. After dup2, anything this process writes to standard output lands in the
    // temporary file, whether it comes from stdio or from a direct write.
    PrintedLines()
    {
        file_.open();
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        dup2(file_.handle(), STDOUT_FILENO);
    }
    // Flushes first so that buffered text still lands in the file, then points descriptor 1 back
    // at the saved copy and closes that copy. Tests construct this before the objects that print,
    // so it outlives them and catches what they print while being torn down.
    ~PrintedLines()
    {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    // Copying is forbidden because two copies would restore and close the same saved descriptor
    // twice.
    PrintedLines(const PrintedLines &) = delete;
    PrintedLines &operator=(const PrintedLines &) = delete;

    // Each call flushes, then reopens the file by name and reads it from the start. So it returns
    // everything printed since construction, not only the lines since the last call. Empty lines
    // are dropped, so the final newline never yields an empty entry.
    QStringList lines()
    {
        std::fflush(stdout);
        QFile printed(file_.fileName());
        printed.open(QIODevice::ReadOnly);
        return QString::fromLatin1(printed.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    // Holds the redirected output; open() creates the file on disk so that its handle can be given
    // to dup2.
    QTemporaryFile file_;
    // Set to the duplicate of the original standard output by the constructor.
    int saved_ = -1;
};

// tank-field's window over its game server on a loopback port, wired as the program wires them.
struct ServedWindow {
    // Members are initialised in declaration order: the keeper, then the notifiers over it, then
    // the server on port 0 so the system picks a free port, then the refresh. The window comes
    // last because its join info is built from the port in the server's endpoint. By default it
    // prints to the terminal log and its rounds have no time limit.
    explicit ServedWindow(game_log::EventLog &log = game_log::terminalLog(),
                          std::optional<std::chrono::seconds> roundLength = std::nullopt)
        : keeper(log, roundLength)
        , notifiers(keeper)
        , server("127.0.0.1", 0, notifiers)
        , refresh(keeper)
        , window(keeper, refresh, server.endpoint(),
                 views::joinInfo("127.0.0.1", views::portOf(server.endpoint()), std::nullopt, {}))
    {
        keeper.printStart();
        // Every time the notifiers say the server served something, the window's refresh is
        // requested. This is how reports sent by loopback peers reach the scoreboard.
        QObject::connect(&notifiers, &tank_field::ServerNotifiers::served, &refresh,
                         &views::GameRefresh::request);
        notifiers.watch(server);
        // This first request shows the empty game before any peer connects.
        refresh.request();
        window.show();
    }

    LoopbackServer::Peer connect()
    {
        const std::string &endpoint = server.endpoint();
        return connectToLoopback(
            std::uint16_t(std::stoi(endpoint.substr(endpoint.rfind(':') + 1))));
    }

    // The order of these fields is the order of construction, and the constructor depends on it:
    // the notifiers need the keeper, and the window needs the refresh and the server's endpoint.
    referee::GameKeeper keeper;
    tank_field::ServerNotifiers notifiers;
    server::LineServer server;
    views::GameRefresh refresh;
    field::FieldWindow window;
};

// Finds the table by its object name. A null result lets callers return a placeholder text, so a
// failed comparison shows what went wrong instead of dereferencing null.
const QAbstractItemModel *scoreboardOf(const field::FieldWindow &window)
{
    const auto *table = window.findChild<QTableView *>("scoreboard");
    return table ? table->model() : nullptr;
}

// This is a linear search over the horizontal headers. When no header matches, it returns
// columnCount(), an index past the last column. Data read there is an empty variant, so the text
// compared is empty.
int columnUnder(const QAbstractItemModel &model, const QString &header)
{
    int column = 0;
    while (column < model.columnCount() &&
           model.headerData(column, Qt::Horizontal).toString() != header)
        ++column;
    return column;
}

// The player numbers in the scoreboard, from the top down.
QStringList playersListed(const field::FieldWindow &window)
{
    // With no scoreboard, the one placeholder entry makes any comparison with real player numbers
    // fail and show why.
    const QAbstractItemModel *model = scoreboardOf(window);
    if (!model)
        return {"<no scoreboard>"};
    const int column = columnUnder(*model, "Player");
    QStringList players;
    for (int row = 0; row < model->rowCount(); ++row)
        players << model->index(row, column).data().toString();
    return players;
}

// The scoreboard as the window shows it: in the line of the player number, the text in the
// column under `header`.
QString scoreOf(const field::FieldWindow &window, const QString &player, const QString &header)
{
    const QAbstractItemModel *model = scoreboardOf(window);
    if (!model)
        return "<no scoreboard>";
    // The row is the position of the number in the list from the top. If two lines show the same
    // number, the first one is used.
    const int row = int(playersListed(window).indexOf(player));
    if (row < 0)
        return "<no line for " + player + ">";
    return model->index(row, columnUnder(*model, header)).data().toString();
}

// Clicks "New round" and answers its question, if it asks one, with the button `answer`; whether
// it asked.
bool answerNewRound(field::FieldWindow &window, const QString &answer)
{
    // The lambda writes to asked by reference. This is sound because the timer is sure to run
    // before this function returns: either inside the question's loop or in the processEvents call
    // below.
    bool asked = false;
    // Runs in the question's own event loop, or after the click when there is none.
    QTimer::singleShot(0, &window, [&] {
        // Only a QMessageBox counts as a question. Any other modal widget, or none, leaves asked
        // false.
        auto *question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!question)
            return;
        asked = true;
        // The button is matched by its exact text, such as "Keep playing" or "New round". If no
        // button matches, none is clicked.
        for (QAbstractButton *button : question->buttons())
            if (button->text() == answer)
                button->click();
    });
    // The button is found by the object name "newRound".
    QTest::mouseClick(window.findChild<QPushButton *>("newRound"), Qt::LeftButton);
    // Without a question there is no nested loop, so this call is what runs the zero-delay timer.
    QCoreApplication::processEvents();
    return asked;
}

// A replay of the log `path` in tank-field's window, wired as the program wires them.
struct ReplayWindow {
    // The replay reads the log at path. Both the refresh and the window follow the replay's
    // keeper, not a live one. An empty endpoint and no game port in the join info mean the window
    // offers nothing to join. The window's title for the replay is the bare file name, which the
    // status bar shows as "Replay of swarm.log".
    explicit ReplayWindow(const QString &path)
        : replay(path.toStdString())
        , refresh(replay.keeper())
        , window(replay.keeper(), refresh, {}, views::joinInfo("127.0.0.1", std::nullopt, {}, {}))
        , controls(new field::ReplayControls(replay))
    {
        window.showReplay(QFileInfo(path).fileName(), controls);
        window.show();
        // The keys that press() sends act only on the active window, which ready() waits for.
        window.activateWindow();
    }

    // Loaded and paused at the start.
    bool ready()
    {
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        // The spy is made before isLoaded() is checked, so a loaded signal sent in between is not
        // missed.
        QSignalSpy loaded(controls, &field::ReplayControls::loaded);
        if (!replay.isLoaded() && !loaded.wait(kTimeoutMs))
            return false;
        // Space toggles playing and Home goes to the start. The return value checks that,
        // together, they leave the replay paused exactly at its first moment, whatever state
        // loading left it in.
        press(Qt::Key_Space);
        press(Qt::Key_Home);
        return !controls->isPlaying() && replay.position() == replay.startsAt();
    }

    // The replay's shortcuts are on the window, so keys go to the window rather than to the
    // controls.
    void press(Qt::Key key) { QTest::keyClick(&window, key); }

    // Reads the label named "replayTime", which has the form position / length, such as "0:05 /
    // 1:00".
    QString time() const { return controls->findChild<QLabel *>("replayTime")->text(); }

    // Declared before refresh and window because both are built from this replay's keeper.
    replay::Replay replay;
    views::GameRefresh refresh;
    field::FieldWindow window;
    // Created with new in the constructor and handed to the window through showReplay().
    field::ReplayControls *controls;
};

// The scoreboard of a game at the log's time `at`: what must be the same, live and replayed.
QStringList scoresOf(const referee::GameKeeper &keeper, game_log::Milliseconds at)
{
    // The log's milliseconds become a time point on the keeper's clock, counted from that clock's
    // epoch. So a live game and its replay are judged at the same instant.
    return scoreboardText(keeper.game(),
                          referee::GameKeeper::Clock::time_point{std::chrono::milliseconds(at)});
}

// Each verdict becomes a pair of time and text, so a failing QCOMPARE prints both for every entry.
QList<QPair<qint64, QString>> linesOf(const std::vector<game_log::Verdict> &verdicts)
{
    QList<QPair<qint64, QString>> listed;
    for (const game_log::Verdict &verdict : verdicts)
        listed << qMakePair(qint64(verdict.at), QString::fromStdString(verdict.text));
    return listed;
}

} // namespace

// The window of tank-field in this process on the offscreen platform, so that the test reads the
// scoreboard's own texts; its game server takes real loopback connections.
class FieldWindowTest : public QObject {
    Q_OBJECT

private slots:
    void hitScoresAPointUntilANewRound();
    void fieldFillsTheWindowBesideANarrowScoreboard();
    // Each _data function supplies the rows that the slot of the same name reads with QFETCH.
    void ranksShareTiesAndSkipLeavers_data();
    void ranksShareTiesAndSkipLeavers();
    void scoreboardFollowsTheGameByMovesNeverAReset_data();
    void scoreboardFollowsTheGameByMovesNeverAReset();
    void hiddenDetailsChangeWithoutTellingTheView();
    void scoreboardListsLeaversAfterThePlayersStillThere();
    void playerWhoFiresBeforeDrivingIsListedUnderTheirNumber();
    void aPlayerOnABrowsersSeatIsMarked();
    void showsHowToJoinAndTheQrCodeOfThePage();
    void tellsPlayersWhoShareANumberAndWhichAreFree();
    void aLiveGameAndItsReplayAgree();
    void replayControlsWorkAsAMediaPlayersDo();
    void whatAReplayFindsInALogStaysPlainText();
};

void FieldWindowTest::hitScoresAPointUntilANewRound()
{
    // Constructed before the served window, so it is destroyed after it and still holds what the
    // teardown prints.
    PrintedLines printed;
    ServedWindow served;
    LoopbackServer::Peer shooter = served.connect();
    LoopbackServer::Peer target = served.connect();

    placeTheDuelsTanks(shooter, target);
    // A "Lines" count of 1 for each player shows that both first reports reached the scoreboard
    // before the shot is fired.
    QTRY_COMPARE_WITH_TIMEOUT(scoreOf(served.window, "2", "Lines"), "1", kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(scoreOf(served.window, "1", "Lines"), "1", kTimeoutMs);
    // Started once both tanks are shown, and handed to hitTheTarget for its timing.
    QElapsedTimer sinceTheyCame;
    sinceTheyCame.start();
    hitTheTarget(shooter, sinceTheyCame);
    QTRY_COMPARE_WITH_TIMEOUT(scoreOf(served.window, "1", "Points"), "1", kTimeoutMs);
    QCOMPARE(scoreOf(served.window, "1", "Hits taken"), "0");
    QCOMPARE(scoreOf(served.window, "2", "Points"), "0");
    QCOMPARE(scoreOf(served.window, "2", "Hits taken"), "1");
    // The hit is printed beside the lines, naming both players by their connections.
    QStringList peers;
    QStringList hits;
    // The connected events come in connection order. So peers[0] is the shooter's address and
    // peers[1] the target's, where the first word of each event is the address.
    for (const QString &line : printed.lines()) {
        const QString event = support::eventOf(line).value_or(QString());
        if (event.endsWith(" connected"))
            peers << event.section(' ', 0, 0);
        if (event.contains(" hit "))
            hits << event;
    }
    QCOMPARE(peers.size(), 2);
    QCOMPARE(hits.size(), 1);
    // The shooter's address and number, then "hit", then the target's address and number, then two
    // coordinates with one decimal each. The addresses are escaped because their dots would
    // otherwise match any character.
    const QRegularExpression hit(
        QString(R"(^%1 "1" hit %2 "2" at \d+\.\d \d+\.\d$)")
            .arg(QRegularExpression::escape(peers[0]), QRegularExpression::escape(peers[1])));
    QVERIFY2(hit.match(hits[0]).hasMatch(), qPrintable(hits[0]));

    // "New round" asks before it wipes a score; kept playing, nothing changes.
    const qsizetype printedBefore = printed.lines().size();
    QVERIFY(answerNewRound(served.window, "Keep playing"));
    QCOMPARE(scoreOf(served.window, "1", "Points"), "1");
    QCOMPARE(printed.lines().size(), printedBefore);

    // Once agreed, it sets every score to zero, and says so in the output.
    QVERIFY(answerNewRound(served.window, "New round"));
    QTRY_COMPARE_WITH_TIMEOUT(scoreOf(served.window, "1", "Points"), "0", kTimeoutMs);
    QCOMPARE(scoreOf(served.window, "2", "Hits taken"), "0");
    // The last two printed lines are the round's summary, with each player's points in turn,
    // followed by the announcement of the new round.
    const QStringList last = printed.lines().mid(printed.lines().size() - 2);
    QCOMPARE(last.size(), 2);
    QVERIFY2(last[0].endsWith(R"( round over: "1" 1, "2" 0)"), qPrintable(last[0]));
    QVERIFY(last[1].endsWith(" new round"));

    // With every score zero there is nothing to lose: no question.
    QVERIFY(!answerNewRound(served.window, "Keep playing"));
    QVERIFY(printed.lines().constLast().endsWith(" new round"));
    QCOMPARE(printed.lines().size(), printedBefore + 4);
}

void FieldWindowTest::scoreboardListsLeaversAfterThePlayersStillThere()
{
    PrintedLines printed;
    ServedWindow served;
    LoopbackServer::Peer first = served.connect();
    LoopbackServer::Peer second = served.connect();
    // Each client starts with one report, so both are listed and ranked before either leaves.
    first.send("1048.0 246.0;0.0\r\n");
    second.send("2048.0 246.0;0.0\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(playersListed(served.window), (QStringList{"1", "2"}), kTimeoutMs);

    first.close();
    // Once the first player leaves, their line moves below the player who is still connected.
    QTRY_COMPARE_WITH_TIMEOUT(playersListed(served.window), (QStringList{"2", "1"}), kTimeoutMs);
    // Ranked no more, with the time they left as the log tells it, which stays.
    const QStringList disconnected = printed.lines().filter(" disconnected");
    QCOMPARE(disconnected.size(), 1);
    // The first eight characters of the disconnected line are its time to the second. For example,
    // "12:00:00.003 ..." gives "12:00:00", which is what the "Left" column must show.
    const QString leftAt = disconnected[0].left(8);
    QCOMPARE(scoreOf(served.window, "1", "Left"), leftAt);
    // A leaver's rank and last-line age are empty, and the remaining player is ranked 1.
    QCOMPARE(scoreOf(served.window, "1", "#"), "");
    QCOMPARE(scoreOf(served.window, "2", "#"), "1");
    QCOMPARE(scoreOf(served.window, "1", "Last line"), "");
    const QAbstractItemModel *model = scoreboardOf(served.window);
    // Row 1 is the leaver's line after the move, and its tooltip starts with the same time.
    QVERIFY(model->index(1, 0).data(Qt::ToolTipRole).toString().startsWith("Left at " + leftAt));
}

// The playtest's ghost: "10148.0 226.0;0.0" is also player 1's tank at X 148.
void FieldWindowTest::playerWhoFiresBeforeDrivingIsListedUnderTheirNumber()
{
    PrintedLines printed;
    ServedWindow served;
    LoopbackServer::Peer ten = served.connect();
    // The only line this client sends is also a shot, yet it must list the client under number 10
    // and nowhere else.
    ten.send("10148.0 226.0;0.0\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(scoreOf(served.window, "10", "Lines"), "1", kTimeoutMs);
    QCOMPARE(playersListed(served.window), QStringList{"10"});
}

void FieldWindowTest::aPlayerOnABrowsersSeatIsMarked()
{
    PrintedLines printed;
    ServedWindow served;
    // The seats share the served window's server and keeper. showSeats lets the refresh list
    // seated players beside the clients.
    seat::Seats seats(served.server, served.keeper);
    served.refresh.showSeats(seats);
    LoopbackServer::Peer desktop = served.connect();
    desktop.send("1048.0 246.0;0.0\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(playersListed(served.window), QStringList{"1"}, kTimeoutMs);
    const auto now = std::chrono::steady_clock::now();
    QVERIFY(std::holds_alternative<seat::Taken>(
        seats.join(1, 0x7f000001, "127.0.0.1:40000", u"7", now)));
    seats.press(1, seat::Press::Start, now);
    // runDue is called one second after the press, so whatever the press made due by then has run.
    // The refresh is then requested by hand, because seats do not go through the server's
    // notifiers.
    seats.runDue(now + std::chrono::seconds(1));
    served.refresh.request();
    QTRY_COMPARE_WITH_TIMEOUT(playersListed(served.window), (QStringList{"1", "7"}), kTimeoutMs);

    // The seat's colour carries a phone's mark, the client's is the colour alone.
    const QAbstractItemModel *model = scoreboardOf(served.window);
    const int player = columnUnder(*model, "Player");
    // Row 0 is the desktop client, whose decoration is a bare colour. Row 1 is the seat, whose
    // decoration is a pixmap carrying the mark.
    QCOMPARE(model->index(0, player).data(Qt::DecorationRole).typeId(), QMetaType::QColor);
    QCOMPARE(model->index(1, player).data(Qt::DecorationRole).typeId(), QMetaType::QPixmap);
    QVERIFY(
        model->index(1, player).data(Qt::ToolTipRole).toString().endsWith("\nPlays in a browser"));
    QVERIFY(!model->index(0, player).data(Qt::ToolTipRole).toString().contains("browser"));
}

void FieldWindowTest::fieldFillsTheWindowBesideANarrowScoreboard()
{
    PrintedLines printed;
    ServedWindow served;
    field::FieldWindow &window = served.window;
    // At 1600 by 900, a quarter of the width is 400 pixels and seven tenths is 1120. Waiting for
    // exposure lets the layout give widgets their real sizes before they are measured.
    window.resize(1600, 900);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    LoopbackServer::Peer player = served.connect();
    player.send("1048.0 246.0;0.0\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(playersListed(window), QStringList{"1"}, kTimeoutMs);

    auto *table = window.findChild<QTableView *>("scoreboard");
    auto *view = window.findChild<QGraphicsView *>();
    // Lists only the headers of columns that are not hidden, which is what a user sees.
    const auto shownHeaders = [&] {
        QStringList shown;
        for (int column = 0; column < table->model()->columnCount(); ++column)
            if (!table->isColumnHidden(column))
                shown << table->model()->headerData(column, Qt::Horizontal).toString();
        return shown;
    };
    QCOMPARE(shownHeaders(), (QStringList{"#", "Player", "Points", "Hits taken", "Left"}));
    QVERIFY2(table->parentWidget()->width() < window.width() / 4,
             qPrintable(QString::number(table->parentWidget()->width())));
    QVERIFY2(view->width() > window.width() * 7 / 10, qPrintable(QString::number(view->width())));
    // The details are in every line's tooltip...
    const QString details = table->model()->index(0, 0).data(Qt::ToolTipRole).toString();
    // The tooltip holds the colour name and address, then the counts of lines, non-reports and
    // implausible lines, then the age of the last line in seconds.
    QVERIFY2(
        QRegularExpression(
            R"(^blue · 127\.0\.0\.1:\d+\n1 line, 0 not reports, 0 implausible\nLast line: \d s ago$)")
            .match(details)
            .hasMatch(),
        qPrintable(details));
    QCOMPARE(table->model()->index(0, 0).data().toString(), "1");

    // ...and behind the View menu's toggle, which widens the column and leaves the field most of
    // the window.
    auto *showDetails = window.findChild<QAction *>("showDetails");
    // Taken before the toggle so that the widening can be measured.
    const int narrow = table->parentWidget()->width();
    showDetails->trigger();
    QCOMPARE(shownHeaders(), (QStringList{"#", "Player", "Points", "Hits taken", "Left", "Address",
                                          "Lines", "Not reports", "Implausible", "Last line"}));
    // This is a QTRY because the layout may apply the new width after the trigger returns.
    QTRY_VERIFY(table->parentWidget()->width() > narrow);
    QVERIFY(view->width() > window.width() / 2);
    showDetails->trigger();
    QCOMPARE(shownHeaders().size(), 5);

    // F11, as the menu entry says, goes full screen and back.
    auto *fullScreen = window.findChild<QAction *>("fullScreen");
    QCOMPARE(fullScreen->shortcut(), QKeySequence(Qt::Key_F11));
    // The F11 shortcut only fires in the active window.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F11);
    QTRY_VERIFY(window.isFullScreen());
    QVERIFY(fullScreen->isChecked());
    QTest::keyClick(&window, Qt::Key_F11);
    QTRY_VERIFY(!window.isFullScreen());
}

void FieldWindowTest::ranksShareTiesAndSkipLeavers_data()
{
    QTest::addColumn<QList<int>>("points");
    QTest::addColumn<QList<bool>>("connected");
    QTest::addColumn<QList<int>>("ranks");

    QTest::newRow("distinct") << QList<int>{3, 2, 0} << QList<bool>{true, true, true}
                              << QList<int>{1, 2, 3};
    // The two players with 2 points share rank 1. The next rank is 3 because two players are
    // ahead, and the same gap gives 5 after the second tie.
    QTest::newRow("ties share, the next counts them")
        << QList<int>{2, 2, 1, 1, 0} << QList<bool>{true, true, true, true, true}
        << QList<int>{1, 1, 3, 3, 5};
    // Leavers get 0, whatever their points. The connected players are ranked 1 and 2 as if the
    // leavers were absent.
    QTest::newRow("leavers have none and count for nothing")
        << QList<int>{5, 4, 4, 1, 0} << QList<bool>{false, true, false, true, false}
        << QList<int>{0, 1, 0, 2, 0};
}

void FieldWindowTest::ranksShareTiesAndSkipLeavers()
{
    QFETCH(QList<int>, points);
    QFETCH(QList<bool>, connected);
    QFETCH(QList<int>, ranks);
    std::vector<game::ScoreLine> lines;
    for (qsizetype line = 0; line < points.size(); ++line) {
        // The {} zeroes every other field. Points are cast to the field's own type, whatever that
        // type is.
        game::ScoreLine score{};
        score.points = decltype(score.points)(points[line]);
        score.connected = connected[line];
        lines.push_back(score);
    }
    const std::vector<int> ranked = views::scoreboardRanks(lines);
    QCOMPARE(QList<int>(ranked.begin(), ranked.end()), ranks);
}

namespace {

// Each line's connection, which is also its player number, and points, from the top down.
using Standings = QList<QPair<int, int>>;

// The same integer serves as both the connection id and the player number text. Every line is
// marked connected, so ranks play no part.
std::vector<game::ScoreLine> scoreLines(const Standings &standings)
{
    std::vector<game::ScoreLine> lines;
    for (const auto &[id, points] : standings) {
        game::ScoreLine line{};
        line.id = game::ConnectionId(id);
        line.playerNumber = std::to_string(id);
        line.points = decltype(line.points)(points);
        line.connected = true;
        lines.push_back(line);
    }
    return lines;
}

// Reads only the Player and Points columns, through the model's column enum rather than the header
// texts.
Standings standingsOf(const QAbstractItemModel &model)
{
    Standings standings;
    for (int row = 0; row < model.rowCount(); ++row)
        standings << qMakePair(model.index(row, field::ScoreboardModel::Player).data().toInt(),
                               model.index(row, field::ScoreboardModel::Points).data().toInt());
    return standings;
}

} // namespace

void FieldWindowTest::scoreboardFollowsTheGameByMovesNeverAReset_data()
{
    QTest::addColumn<Standings>("before");
    QTest::addColumn<Standings>("after");
    QTest::addColumn<int>("moves");

    // Player 4 gains a point and passes 2 and 3, whose order stays the same: one row moved.
    QTest::newRow("a hit: the shooter passes those with fewer points")
        << Standings{{1, 1}, {2, 0}, {3, 0}, {4, 0}} << Standings{{1, 1}, {4, 1}, {2, 0}, {3, 0}}
        << 1;
    // All points return to zero, so the order goes back to the join order 1 to 4. Moving player 3
    // from the top to below 2 is the one move.
    QTest::newRow("a new round: back to the join order")
        << Standings{{3, 2}, {1, 1}, {2, 1}, {4, 0}} << Standings{{1, 0}, {2, 0}, {3, 0}, {4, 0}}
        << 1;
    // Player 2 is removed and player 4 is inserted. Rows that stay keep their order, so nothing
    // moves.
    QTest::newRow("one leaves, one comes, at the end")
        << Standings{{1, 0}, {2, 0}, {3, 0}} << Standings{{1, 0}, {3, 0}, {4, 0}} << 0;
    QTest::newRow("one comes with a point, at the top")
        << Standings{{1, 0}, {2, 0}} << Standings{{3, 1}, {1, 0}, {2, 0}} << 1;
    QTest::newRow("turned round") << Standings{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}
                                  << Standings{{5, 4}, {4, 3}, {3, 2}, {2, 1}, {1, 0}} << 4;
    // Only removals happen here, no moves and no reset.
    QTest::newRow("all gone") << Standings{{1, 0}, {2, 0}} << Standings{} << 0;
}

void FieldWindowTest::scoreboardFollowsTheGameByMovesNeverAReset()
{
    QFETCH(Standings, before);
    QFETCH(Standings, after);
    QFETCH(int, moves);

    field::ScoreboardModel model;
    // The tester checks the model's signals and structure on every change, and fails the test
    // through Qt Test if anything is inconsistent.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.show(scoreLines(before));
    QCOMPARE(standingsOf(model), before);
    // The spies are attached after the first show(), so they count only the change from before to
    // after.
    QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    model.show(scoreLines(after));
    QCOMPARE(standingsOf(model), after);
    // No reset means the model changed by inserting, removing and moving rows. The count of moves
    // must match the row's expectation.
    QCOMPARE(resets.count(), 0);
    QCOMPARE(moved.count(), moves);
}

void FieldWindowTest::hiddenDetailsChangeWithoutTellingTheView()
{
    field::ScoreboardModel model;
    std::vector<game::ScoreLine> lines = scoreLines({{1, 0}, {2, 0}});
    model.show(lines);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // With details hidden, a change to the lines count sends no dataChanged, yet the model still
    // holds the new value.
    model.reportDetails(false);
    ++lines[1].linesReceived;
    model.show(lines);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(model.index(1, field::ScoreboardModel::Lines).data().toInt(), 1);

    // Once details are reported, both changes in row 1 arrive in one dataChanged. Its range runs
    // from the HitsTaken column to the Lines column.
    model.reportDetails(true);
    ++lines[1].linesReceived;
    ++lines[1].hitsTaken;
    model.show(lines);
    QCOMPARE(changed.count(), 1);
    const QList<QVariant> range = changed.takeFirst();
    QCOMPARE(range[0].toModelIndex(), model.index(1, field::ScoreboardModel::HitsTaken));
    QCOMPARE(range[1].toModelIndex(), model.index(1, field::ScoreboardModel::Lines));
}

void FieldWindowTest::showsHowToJoinAndTheQrCodeOfThePage()
{
    referee::GameKeeper keeper(game_log::terminalLog(), std::nullopt);
    views::GameRefresh refresh(keeper);
    const std::vector<views::InterfaceAddress> lan{{"192.168.1.20", true, true, false},
                                                   {"10.0.0.5", true, true, false}};
    field::FieldWindow window(keeper, refresh, "0.0.0.0:1234",
                              views::joinInfo("0.0.0.0", 1234, 8080, lan));

    const auto text = [](const QWidget &shown, const char *name) {
        const auto *label = shown.findChild<QLabel *>(name);
        return label ? label->text() : QString("<no %1>").arg(name);
    };
    QCOMPARE(text(window, "joinAddress"), "Join at 192.168.1.20 or 10.0.0.5, port 1234");
    QCOMPARE(text(window, "pageAddress"),
             "Watch in a browser: http://192.168.1.20:8080/ or http://10.0.0.5:8080/");
    QVERIFY(window.findChild<field::QrView *>());

    // Without the page, only how to join.
    field::FieldWindow alone(keeper, refresh, "0.0.0.0:1234",
                             views::joinInfo("0.0.0.0", 1234, std::nullopt, lan));
    QVERIFY(!alone.findChild<QLabel *>("pageAddress"));
    QVERIFY(!alone.findChild<field::QrView *>());

    // A replay has nothing to join: only the page.
    field::FieldWindow replayed(keeper, refresh, {},
                                views::joinInfo("0.0.0.0", std::nullopt, 8080, lan));
    QVERIFY(!replayed.findChild<QLabel *>("joinAddress"));
    QCOMPARE(text(replayed, "pageAddress"),
             "Watch in a browser: http://192.168.1.20:8080/ or http://10.0.0.5:8080/");
    QVERIFY(replayed.findChild<field::QrView *>());

    // Only this machine: no code that would lead a phone to itself.
    field::FieldWindow local(keeper, refresh, "127.0.0.1:1234",
                             views::joinInfo("127.0.0.1", 1234, 8080, lan));
    QCOMPARE(text(local, "joinAddress"), "Only this machine can join: 127.0.0.1, port 1234");
    QCOMPARE(text(local, "pageAddress"),
             "Watch in a browser on this machine: http://127.0.0.1:8080/");
    QVERIFY(!local.findChild<field::QrView *>());

    // Where it is looking: a game port that the client does not use, and a page not served.
    views::JoinInfo elsewhere = views::joinInfo("0.0.0.0", 30100, std::nullopt, lan);
    elsewhere.pageProblem = "cannot serve the page on 0.0.0.0:8080: Address already in use";
    field::FieldWindow unserved(keeper, refresh, "0.0.0.0:30100", elsewhere);
    QCOMPARE(text(unserved, "portNote"), "The client connects to port 1234 only, never to 30100.");
    QCOMPARE(text(unserved, "pageProblem"),
             "No live page: cannot serve the page on 0.0.0.0:8080: Address already in use");
}

// Every client starts at number 1: the window says who shares one, until it is settled.
void FieldWindowTest::tellsPlayersWhoShareANumberAndWhichAreFree()
{
    PrintedLines printed;
    ServedWindow served;
    const auto *shared = served.window.findChild<QLabel *>("sharedNumbers");
    const auto *steps = served.window.findChild<QLabel *>("joinSteps");
    QVERIFY(shared && steps);
    LoopbackServer::Peer first = served.connect();
    LoopbackServer::Peer second = served.connect();
    first.send("1048.0 246.0;0.0\r\n");
    // Once player 1 has reported, the join steps list the next three free numbers: 2, 3 and 4.
    QTRY_VERIFY_WITH_TIMEOUT(steps->text().contains("(2, 3 and 4 are free)"), kTimeoutMs);
    QVERIFY(!shared->isVisible());

    // The second client also reports as 1, so the warning appears.
    second.send("1048.0 246.0;0.0\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(shared->isVisible(), kTimeoutMs);
    QCOMPARE(shared->text(), "two players are 1: one of you, change your number");

    // The second client's new line puts it under 2. The warning goes away, and the free numbers
    // become 3, 4 and 5.
    second.send("2058.0 246.0;90.0\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(!shared->isVisible(), kTimeoutMs);
    QVERIFY(steps->text().contains("(3, 4 and 5 are free)"));
}

void FieldWindowTest::aLiveGameAndItsReplayAgree()
{
    QTemporaryDir folder;
    const QString logPath = folder.filePath("game.log");
    // The log goes to a real file, through LogOutput on the file's descriptor, so that the replay
    // can read it afterwards.
    std::FILE *out = std::fopen(logPath.toLocal8Bit().constData(), "w");
    QVERIFY(out);
    server::LogOutput output(fileno(out));
    game_log::TerminalLog log(output);
    // Held in an optional so that the served game can be destroyed before the file is closed.
    std::optional<ServedWindow> served;
    served.emplace(log, std::chrono::seconds(6));
    LoopbackServer::Peer shooter = served->connect();
    LoopbackServer::Peer target = served->connect();
    const auto scoreOfShooter = [&] { return scoreOf(served->window, "1", "Points"); };
    // The first reports start the first round of 6 s. A shell beside the target, far from the
    // shooter's tank, is no client's. A hit once the target's first 3 s are over, in the round
    // that its time ends; one in the next, which "New round" ends; one more; then a player
    // sends a line that is not a report and leaves with half a line unsent.
    placeTheDuelsTanks(shooter, target);
    QTRY_COMPARE_WITH_TIMEOUT(scoreOf(served->window, "1", "Lines"), "1", kTimeoutMs);
    QElapsedTimer sinceTheyCame;
    sinceTheyCame.start();
    // The shell sent from afar gives the one "implausible" verdict that is checked below.
    shooter.send(kShellFromAfar + std::string("\r\n"));
    hitTheTarget(shooter, sinceTheyCame);
    QTRY_COMPARE_WITH_TIMEOUT(scoreOfShooter(), "1", kTimeoutMs);
    // The shooter's score returns to 0 with no action from the test. This happens when the 6 s
    // round ends by time.
    QTRY_COMPARE_WITH_TIMEOUT(scoreOfShooter(), "0", kTimeoutMs);
    hitTheTarget(shooter, sinceTheyCame);
    QTRY_COMPARE_WITH_TIMEOUT(scoreOfShooter(), "1", kTimeoutMs);
    QVERIFY(answerNewRound(served->window, "New round"));
    QTRY_COMPARE_WITH_TIMEOUT(scoreOfShooter(), "0", kTimeoutMs);
    hitTheTarget(shooter, sinceTheyCame);
    QTRY_COMPARE_WITH_TIMEOUT(scoreOfShooter(), "1", kTimeoutMs);
    // "garbage" becomes the non-report verdict. The text after it has no line end, so closing the
    // connection leaves it unsent.
    target.send("garbage\r\n20150.0 2");
    target.close();
    QTRY_COMPARE_WITH_TIMEOUT(served->keeper.game().connectedCount(), 1u, kTimeoutMs);

    // The replay scores the same hits at the same times, and ends with the same scoreboard.
    replay::Replay replay(logPath.toStdString());
    // Loads in batches of 1000 until loadSome() returns false, meaning the whole log has been
    // read.
    while (replay.loadSome(1000)) {
    }
    // Taken while the live game still exists, at the time the replay ends, so both scoreboards are
    // judged at the same instant.
    const QStringList live = scoresOf(served->keeper, replay.endsAt());
    // Destroys the served game before fclose, so that everything it writes on teardown reaches the
    // file before it is closed.
    served.reset();
    std::fclose(out);
    QCOMPARE(replay.recording().skipped.count, 0u);
    QCOMPARE(replay.recording().hits.size(), 3u);
    // The hits the replay computes must equal the hits recorded in the log, in both time and text.
    QCOMPARE(linesOf(replay.hits()), linesOf(replay.recording().hits));
    // And prints the same notes and rounds' ends, at the same times.
    QStringList verdicts;
    for (const auto &[at, verdict] : linesOf(replay.recording().verdicts))
        verdicts << verdict;
    QCOMPARE(verdicts.filter(QString(R"(line "%1" (implausible))").arg(kShellFromAfar)).size(), 1);
    QCOMPARE(verdicts.filter(R"(line "garbage" (not a report))").size(), 1);
    // Two round-over summaries: one when time ran out and one when "New round" was agreed.
    QCOMPARE(verdicts.filter(R"(round over: "1" 1, "2" 0)").size(), 2);
    QCOMPARE(verdicts.filter("new round (time is up)").size(), 1);
    QCOMPARE(linesOf(replay.verdicts()), linesOf(replay.recording().verdicts));
    QVERIFY(replay.differences().empty());
    replay.seek(replay.endsAt());
    QCOMPARE(scoresOf(replay.keeper(), replay.endsAt()), live);

    // So does the replay in its window at 16x, and again after a seek back to the start.
    ReplayWindow window(logPath);
    QVERIFY(window.ready());
    // Each Up doubles the speed, so four presses take it from 1 through 2, 4 and 8 to 16.
    for (int faster = 0; faster < 4; ++faster)
        window.press(Qt::Key_Up);
    QCOMPARE(window.controls->speed(), 16.0);
    // The second run shows that seeking back to the start and playing again gives the same result.
    for (int run = 0; run < 2; ++run) {
        window.press(Qt::Key_Home);
        window.press(Qt::Key_Space);
        QVERIFY(window.controls->isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(!window.controls->isPlaying(), kTimeoutMs);
        QCOMPARE(window.replay.position(), window.replay.endsAt());
        QCOMPARE(scoresOf(window.replay.keeper(), window.replay.endsAt()), live);
        // The window shows it once it has refreshed.
        QTRY_COMPARE_WITH_TIMEOUT(scoreOf(window.window, "2", "Not reports"), "1", kTimeoutMs);
        QCOMPARE(scoreOf(window.window, "1", "Points"), "1");
    }
}

// A log is anybody's file: what its lines say is shown as it stands, never as markup.
void FieldWindowTest::whatAReplayFindsInALogStaysPlainText()
{
    QTemporaryDir folder;
    const QString logPath = folder.filePath("marked.log");
    QFile log(logPath);
    QVERIFY(log.open(QIODevice::WriteOnly));
    // The player number in the hit line is markup. If it were taken as rich text, it would be
    // rendered bold instead of shown as typed.
    log.write("12:00:00.000 tank-field 1.0.0 started, untimed rounds\n"
              "12:00:00.001 listening on 127.0.0.1:1234\n"
              "12:00:00.002 127.0.0.1:40000 connected\n"
              "12:00:00.003 127.0.0.1:40000 \"<b>x</b>\" hit 127.0.0.1:40001 \"2\" at 1.0 1.0\n");
    log.close();

    ReplayWindow replayed(logPath);
    QVERIFY(replayed.ready());
    const QString found = replayed.controls->findChild<QLabel *>("replayNotes")->toolTip();
    QVERIFY2(found.contains("<b>x</b>"), qPrintable(found));
    // Qt must not guess that the tooltip is rich text, so it is shown with its tags as plain
    // characters.
    QVERIFY(!Qt::mightBeRichText(found));
}

void FieldWindowTest::replayControlsWorkAsAMediaPlayersDo()
{
    QTemporaryDir folder;
    const QString logPath = folder.filePath("swarm.log");
    {
        std::FILE *out = std::fopen(logPath.toLocal8Bit().constData(), "w");
        WrittenLog written(fileno(out));
        // Writes a generated log to the file. The length label "1:00" below shows that the log
        // spans 60 seconds.
        writeSwarmGameLog(written, {4, std::chrono::seconds(60)});
        std::fclose(out);
    }
    ReplayWindow replayed(logPath);
    QVERIFY(replayed.ready());
    const std::vector<game_log::Verdict> &hits = replayed.replay.hits();
    QVERIFY(hits.size() >= 2);
    const auto shownAt = [&](const game_log::Verdict &hit) {
        // The hit's offset from the start is formatted the way the time label formats it, followed
        // by the fixed length of the log.
        return views::recordingTimeText(hit.at - replayed.replay.startsAt()) + " / 1:00";
    };

    QCOMPARE(replayed.time(), "0:00 / 1:00");
    // The seek bar has one mark for each hit.
    QCOMPARE(replayed.controls->findChild<field::SeekBar *>("seekBar")->marks().size(),
             hits.size());
    // Starting a round has no meaning in a replay, so the button is hidden.
    QVERIFY(!replayed.window.findChild<QPushButton *>("newRound")->isVisible());
    const auto *status = replayed.window.statusBar()->findChild<QLabel *>();
    QVERIFY2(status->text().startsWith("Replay of swarm.log"), qPrintable(status->text()));

    // Right moves forward five seconds and Left moves back the same amount.
    replayed.press(Qt::Key_Right);
    QCOMPARE(replayed.time(), "0:05 / 1:00");
    replayed.press(Qt::Key_Left);
    QCOMPARE(replayed.time(), "0:00 / 1:00");
    // PageDown jumps to the next hit, which from the start is the first one.
    replayed.press(Qt::Key_PageDown);
    QCOMPARE(replayed.replay.position(), hits[0].at);
    QCOMPARE(replayed.time(), shownAt(hits[0]));
    // Finds the first hit that is strictly later, so hits at the same millisecond are skipped,
    // just as PageDown skips them.
    const auto second = std::find_if(hits.begin(), hits.end(),
                                     [&](const auto &hit) { return hit.at > hits[0].at; });
    replayed.press(Qt::Key_PageDown);
    QCOMPARE(replayed.replay.position(), second->at);
    replayed.press(Qt::Key_PageUp);
    QCOMPARE(replayed.replay.position(), hits[0].at);
    // The field shows the hit: its target's ring, its shooter's burst.
    const auto now = replayed.replay.keeper().advance();
    QVERIFY(!replayed.replay.keeper().game().recentHits(now).empty());

    replayed.press(Qt::Key_Up);
    QCOMPARE(replayed.controls->speed(), 2.0);
    replayed.press(Qt::Key_Down);
    replayed.press(Qt::Key_Down);
    QCOMPARE(replayed.controls->speed(), 0.5);
    replayed.press(Qt::Key_End);
    QCOMPARE(replayed.time(), "1:00 / 1:00");
    // Played at the end, it starts again from the beginning.
    replayed.press(Qt::Key_Space);
    QVERIFY(replayed.controls->isPlaying());
    QVERIFY(replayed.replay.position() < replayed.replay.startsAt() + 1000);
}

int main(int argc, char **argv)
{
    // A QApplication is needed because the tests create widgets, and the class's comment says they
    // run on the offscreen platform.
    QApplication application(argc, argv);
    FieldWindowTest test;
    // The keeper prints on standard output, which the test reads: Qt Test's log goes to
    // standard error.
    return QTest::qExec(&test, QApplication::arguments() << "-o"
                                                         << "/dev/stderr,txt");
}

#include "tst_field_window.moc"
