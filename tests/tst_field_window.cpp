// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/field_window.h"
#include "field/game_keeper.h"
#include "field/server_notifiers.h"
#include "loopback_server.h"
#include "server/line_server.h"
#include "server_process.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryFile>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>

using support::connectToLoopback;
using support::LoopbackServer;

namespace {

constexpr int kTimeoutMs = 10000;

// What the process prints on standard output while this lives, kept in a file.
class PrintedLines {
public:
    PrintedLines()
    {
        file_.open();
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        dup2(file_.handle(), STDOUT_FILENO);
    }
    ~PrintedLines()
    {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    PrintedLines(const PrintedLines &) = delete;
    PrintedLines &operator=(const PrintedLines &) = delete;

    QStringList lines()
    {
        std::fflush(stdout);
        QFile printed(file_.fileName());
        printed.open(QIODevice::ReadOnly);
        return QString::fromLatin1(printed.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryFile file_;
    int saved_ = -1;
};

// tank-field's window over its game server on a loopback port, wired as the program wires them.
struct ServedWindow {
    ServedWindow()
        : keeper(std::nullopt)
        , notifiers(keeper)
        , server("127.0.0.1", 0, notifiers)
        , window(keeper, server.endpoint())
    {
        QObject::connect(&notifiers, &field::ServerNotifiers::served, &window,
                         &field::FieldWindow::gameChanged);
        notifiers.watch(server);
        window.show();
    }

    LoopbackServer::Peer connect()
    {
        const std::string &endpoint = server.endpoint();
        return connectToLoopback(
            std::uint16_t(std::stoi(endpoint.substr(endpoint.rfind(':') + 1))));
    }

    field::GameKeeper keeper;
    field::ServerNotifiers notifiers;
    server::LineServer server;
    field::FieldWindow window;
};

const QAbstractItemModel *scoreboardOf(const field::FieldWindow &window)
{
    const auto *table = window.findChild<QTableView *>("scoreboard");
    return table ? table->model() : nullptr;
}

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
    const int row = int(playersListed(window).indexOf(player));
    if (row < 0)
        return "<no line for " + player + ">";
    return model->index(row, columnUnder(*model, header)).data().toString();
}

} // namespace

// The window of tank-field in this process on the offscreen platform, so that the test reads the
// scoreboard's own texts; its game server takes real loopback connections.
class FieldWindowTest : public QObject {
    Q_OBJECT

private slots:
    void hitScoresAPointUntilANewRound();
    void scoreboardListsLeaversAfterThePlayersStillThere();
    void playerWhoFiresBeforeDrivingIsListedUnderTheirNumber();
};

void FieldWindowTest::hitScoresAPointUntilANewRound()
{
    PrintedLines printed;
    ServedWindow served;
    LoopbackServer::Peer shooter = served.connect();
    LoopbackServer::Peer target = served.connect();

    // Player 2's tank stands above player 1's, which fires straight up at it, a shell step a
    // second: the third reaches it, after its first 3 s on the field.
    target.send("20150.0 200.0;0.0\r\n");
    shooter.send("10150.0 300.0;0.0\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(scoreOf(served.window, "2", "Lines"), "1", kTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(scoreOf(served.window, "1", "Lines"), "1", kTimeoutMs);
    QElapsedTimer sinceTheyCame;
    sinceTheyCame.start();
    const std::pair<qint64, const char *> flight[] = {{1000, "11150.0 270.0;0.0\r\n"},
                                                      {2000, "11150.0 240.0;0.0\r\n"},
                                                      {3200, "11150.0 210.0;0.0\r\n"}};
    for (const auto &[atMs, line] : flight) {
        QTest::qWait(int(std::max<qint64>(0, atMs - sinceTheyCame.elapsed())));
        shooter.send(line);
    }
    QTRY_COMPARE_WITH_TIMEOUT(scoreOf(served.window, "1", "Points"), "1", kTimeoutMs);
    QCOMPARE(scoreOf(served.window, "1", "Hits taken"), "0");
    QCOMPARE(scoreOf(served.window, "2", "Points"), "0");
    QCOMPARE(scoreOf(served.window, "2", "Hits taken"), "1");
    // The hit is printed beside the lines, naming both players by their connections.
    QStringList peers;
    QStringList hits;
    for (const QString &line : printed.lines()) {
        const QString event = support::eventOf(line).value_or(QString());
        if (event.endsWith(" connected"))
            peers << event.section(' ', 0, 0);
        if (event.contains(" hit "))
            hits << event;
    }
    QCOMPARE(peers.size(), 2);
    QCOMPARE(hits.size(), 1);
    const QRegularExpression hit(
        QString(R"(^%1 "1" hit %2 "2" at \d+\.\d \d+\.\d$)")
            .arg(QRegularExpression::escape(peers[0]), QRegularExpression::escape(peers[1])));
    QVERIFY2(hit.match(hits[0]).hasMatch(), qPrintable(hits[0]));

    // "New round" sets every score to zero, and says so in the output.
    QTest::mouseClick(served.window.findChild<QPushButton *>("newRound"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(scoreOf(served.window, "1", "Points"), "0", kTimeoutMs);
    QCOMPARE(scoreOf(served.window, "2", "Hits taken"), "0");
    const QStringList last = printed.lines().mid(printed.lines().size() - 2);
    QCOMPARE(last.size(), 2);
    QVERIFY2(last[0].endsWith(R"( round over: "1" 1, "2" 0)"), qPrintable(last[0]));
    QVERIFY(last[1].endsWith(" new round"));
}

void FieldWindowTest::scoreboardListsLeaversAfterThePlayersStillThere()
{
    PrintedLines printed;
    ServedWindow served;
    LoopbackServer::Peer first = served.connect();
    LoopbackServer::Peer second = served.connect();
    first.send("1048.0 246.0;0.0\r\n");
    second.send("2048.0 246.0;0.0\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(playersListed(served.window), (QStringList{"1", "2"}), kTimeoutMs);

    first.close();
    QTRY_COMPARE_WITH_TIMEOUT(playersListed(served.window), (QStringList{"2", "1"}), kTimeoutMs);
}

// The playtest's ghost: "10148.0 226.0;0.0" is also player 1's tank at X 148.
void FieldWindowTest::playerWhoFiresBeforeDrivingIsListedUnderTheirNumber()
{
    PrintedLines printed;
    ServedWindow served;
    LoopbackServer::Peer ten = served.connect();
    ten.send("10148.0 226.0;0.0\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(scoreOf(served.window, "10", "Lines"), "1", kTimeoutMs);
    QCOMPARE(playersListed(served.window), QStringList{"10"});
}

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    FieldWindowTest test;
    // The keeper prints on standard output, which the test reads: Qt Test's log goes to
    // standard error.
    return QTest::qExec(&test, QApplication::arguments() << "-o"
                                                         << "/dev/stderr,txt");
}

#include "tst_field_window.moc"
