// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// The real tank-field, without a window, and pages that take seats on its page's WebSocket: what
// the game's log shows of a seat, the limits it is held to, and the messages that end a socket.

#include "loopback_client.h"
#include "no_display.h"
#include "page_seat.h"
#include "replay/replay.h"
#include "server_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using support::LoopbackClient;
using support::PageSeat;
using support::ServerProcess;

using namespace std::chrono_literals;

namespace {

constexpr int kWaitMs = 10000;

// tank-field without a window, its page on a port of the system's choice.
class Field {
public:
    explicit Field(const QStringList &arguments = {})
        : process_(TANK_FIELD_PATH, QStringList{"--no-window", "--web-port", "0"} + arguments,
                   support::runWithoutDisplay)
    {
        // pagePort() is 0 when it did not say.
        (void)QTest::qWaitFor(
            [this] {
                for (const QString &event : process_.events())
                    if (const std::optional<quint16> port = support::pagePortOf(event))
                        pagePort_ = *port;
                return pagePort_ != 0;
            },
            kWaitMs);
    }

    quint16 gamePort() const { return process_.port(); }
    quint16 pagePort() const { return pagePort_; }
    QStringList events() { return process_.events(); }
    QStringList lines() { return process_.lines(); }

    // The events of one peer, without the peer.
    QStringList eventsOf(const QString &peer)
    {
        QStringList found;
        for (const QString &event : process_.events())
            if (event.startsWith(peer + ' '))
                found << event.mid(peer.size() + 1);
        return found;
    }
    // The lines that a peer sent, as the log quotes them.
    QStringList linesOf(const QString &peer)
    {
        return eventsOf(peer).filter(QRegularExpression("^line "));
    }
    bool waitForLines(const QString &peer, qsizetype count)
    {
        return QTest::qWaitFor([&] { return linesOf(peer).size() >= count; }, kWaitMs);
    }

private:
    ServerProcess process_;
    quint16 pagePort_ = 0;
};

// A page that has taken a seat as `number`.
std::unique_ptr<PageSeat> seated(Field &field, const QString &number)
{
    auto page = std::make_unique<PageSeat>(field.pagePort());
    if (!page->waitConnected())
        qFatal("no connection to the page");
    const QJsonObject answer = page->join(number);
    if (!answer.contains("seat"))
        qFatal("no seat: %s", QJsonDocument(answer).toJson().constData());
    return page;
}

// The players of the frames that a viewer has received so far: the last entry of each.
QMap<qint64, QJsonArray> playersSeen(PageSeat &page)
{
    QMap<qint64, QJsonArray> players;
    for (qsizetype i = 0; i < page.viewer().messages().size(); ++i)
        for (const QJsonValue &player : page.viewer().message(i).value("p").toArray())
            players.insert(player.toArray().at(0).toInteger(), player.toArray());
    return players;
}

} // namespace

class PageSeatsTest : public QObject {
    Q_OBJECT

private slots:
    void aSeatPlaysAsAClientAndIsMarked();
    void messagesThatEndTheSocketLeaveTheGameAlone_data();
    void messagesThatEndTheSocketLeaveTheGameAlone();
    void aSeatIsRefusedBeyondTheMostPlayers();
    void aPageTakesItsSeatBackOnANewSocket();
    void aSilentPageIsCutAndItsSeatWaits();
    void aReplayOfTheLogRecomputesASeatsHit();
};

void PageSeatsTest::aSeatPlaysAsAClientAndIsMarked()
{
    Field field;
    QVERIFY(field.pagePort() != 0);
    PageSeat page(field.pagePort());
    QVERIFY(page.waitConnected());

    const QJsonObject answer = page.join("7");
    const QJsonObject seat = answer.value("seat").toObject();
    QCOMPARE(seat.value("player").toString(), "7");
    QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(seat.value("token").toString()).hasMatch());
    QVERIFY(QTest::qWaitFor([&] { return field.eventsOf(page.peer()) == QStringList{"connected"}; },
                            kWaitMs));

    page.turn(20, 0);
    page.press("start");
    QVERIFY(field.waitForLines(page.peer(), 2));
    QCOMPARE(field.linesOf(page.peer()),
             (QStringList{R"(line "7058.0 256.0;90.0")", R"(line "7068.0 256.0;90.0")"}));
    // The token is the page's alone.
    QVERIFY(!field.events().join('\n').contains(seat.value("token").toString()));

    // On the page, the player with its mark: one more element, a 1.
    const qint64 id = seat.value("id").toInteger();
    QVERIFY(QTest::qWaitFor([&] { return playersSeen(page).contains(id); }, kWaitMs));
    const QJsonArray player = playersSeen(page).value(id);
    QCOMPARE(player.at(1).toString(), "7");
    QCOMPARE(player.size(), 9);
    QCOMPARE(player.at(8).toInt(), 1);
}

void PageSeatsTest::messagesThatEndTheSocketLeaveTheGameAlone_data()
{
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");

    const QString notOurs = "Not a message of the seat's protocol.";
    QTest::newRow("not JSON") << QStringList{"start"} << 1008 << notOurs;
    QTest::newRow("not an object") << QStringList{R"(["press", "gun"])"} << 1008 << notOurs;
    QTest::newRow("a key of no message") << QStringList{R"({"fire": "gun"})"} << 1008 << notOurs;
    QTest::newRow("two messages in one")
        << QStringList{R"({"press": "gun", "turn": [1, 0]})"} << 1008 << notOurs;
    QTest::newRow("a press of no button") << QStringList{R"({"press": "fire"})"} << 1008 << notOurs;
    QTest::newRow("a turn of three numbers")
        << QStringList{R"({"turn": [1, 2, 3]})"} << 1008 << notOurs;
    QTest::newRow("a turn of texts") << QStringList{R"({"turn": ["1", "0"]})"} << 1008 << notOurs;
    QTest::newRow("a player number as a number")
        << QStringList{R"({"join": 7})"} << 1008 << notOurs;
    QTest::newRow("a binary message")
        << QStringList{"<binary>"} << 1008 << "A page sends its seat's messages as text.";
    QTest::newRow("over 256 bytes")
        << QStringList{R"({"join": ")" + QString(250, 'x') + R"("})"} << 1009 << "";
    QTest::newRow("26 in a second")
        << QStringList(26, R"({"turn": [0, -20]})") << 1008 << "More than 25 messages a second.";
}

void PageSeatsTest::messagesThatEndTheSocketLeaveTheGameAlone()
{
    QFETCH(QStringList, messages);
    QFETCH(int, code);
    QFETCH(QString, reason);

    Field field;
    const std::unique_ptr<PageSeat> player = seated(field, "1");
    player->press("start");
    const std::unique_ptr<PageSeat> breaker = seated(field, "2");
    breaker->press("start");
    QVERIFY(field.waitForLines(breaker->peer(), 1));
    const QString breakerPeer = breaker->peer();

    for (const QString &message : messages) {
        if (message == "<binary>")
            breaker->socket().sendBinaryMessage("press");
        else
            breaker->sendText(message);
    }
    QVERIFY(QTest::qWaitFor(
        [&] { return breaker->socket().state() == QAbstractSocket::UnconnectedState; }, kWaitMs));
    QCOMPARE(int(breaker->socket().closeCode()), code);
    if (!reason.isEmpty())
        QCOMPARE(breaker->socket().closeReason(), reason);

    // The other seat drives on; the ended one stops, and its player stays in the game.
    const qsizetype played = field.linesOf(player->peer()).size();
    const qsizetype stopped = field.linesOf(breakerPeer).size();
    QVERIFY(field.waitForLines(player->peer(), played + 2));
    QCOMPARE(field.linesOf(breakerPeer).size(), stopped);
    QVERIFY(!field.eventsOf(breakerPeer).join('\n').contains("disconnected"));
}

void PageSeatsTest::aSeatIsRefusedBeyondTheMostPlayers()
{
    Field field({"--max-players", "1"});
    LoopbackClient client(field.gamePort());
    client.socket.send("1048.0 246.0;0.0\r\n");
    QVERIFY(field.waitForLines(client.peer, 1));

    PageSeat page(field.pagePort());
    QVERIFY(page.waitConnected());
    QCOMPARE(page.join("2").value("refused").toString(),
             "The game is full: try again when a player has left.");
    QVERIFY(QTest::qWaitFor(
        [&] {
            return field.eventsOf(page.peer()) ==
                   QStringList{"refused: 1 players already (--max-players)"};
        },
        kWaitMs));
    // Still a viewer, and the place goes to it once the client has left.
    client.socket.close();
    QVERIFY(QTest::qWaitFor([&] { return field.eventsOf(client.peer).contains("disconnected"); },
                            kWaitMs));
    QVERIFY(page.join("2").contains("seat"));
}

void PageSeatsTest::aPageTakesItsSeatBackOnANewSocket()
{
    Field field;
    std::unique_ptr<PageSeat> page = seated(field, "3");
    const QString peer = page->peer();
    page->turn(-20, 0);
    page->press("start");
    QVERIFY(field.waitForLines(peer, 2));
    const QString token = [&] {
        for (qsizetype i = 0; i < page->viewer().messages().size(); ++i)
            if (const QJsonObject seat = page->viewer().message(i).value("seat").toObject();
                !seat.isEmpty())
                return seat.value("token").toString();
        return QString();
    }();

    // Wi-Fi that drops: the socket goes without a close.
    page->socket().abort();
    page.reset();
    QTest::qWait(1500);
    const QStringList before = field.linesOf(peer);

    PageSeat back(field.pagePort());
    QVERIFY(back.waitConnected());
    QCOMPARE(back.rejoin(token).value("seat").toObject().value("player").toString(), "3");
    QTest::qWait(1200);
    QCOMPARE(field.linesOf(peer), before);
    back.press("start");
    QVERIFY(field.waitForLines(peer, before.size() + 1));
    // One tank step on from where it stood, as the same connection.
    const QRegularExpression step(R"(^line "3(-?[\d.]+) 256\.0;270\.0"$)");
    const double stood = step.match(before.constLast()).captured(1).toDouble();
    QCOMPARE(step.match(field.linesOf(peer).at(before.size())).captured(1).toDouble(), stood - 10);
    QVERIFY(!field.eventsOf(peer).join('\n').contains("disconnected"));
    QCOMPARE(field.eventsOf(back.peer()), QStringList{});
}

// A phone that sleeps answers no ping: its socket is cut within 15 s and a ping's interval, and its
// seat stops and waits for it, still in the game.
void PageSeatsTest::aSilentPageIsCutAndItsSeatWaits()
{
    Field field;
    const std::unique_ptr<PageSeat> page = seated(field, "4");
    const QString peer = page->peer();
    page->press("start");
    QVERIFY(field.waitForLines(peer, 1));

    // Nothing of this process's answers the pings meanwhile.
    QThread::sleep(21);
    QVERIFY(QTest::qWaitFor(
        [&] { return page->socket().state() == QAbstractSocket::UnconnectedState; }, kWaitMs));
    const qsizetype driven = field.linesOf(peer).size();
    QVERIFY2(driven >= 13 && driven <= 24, qPrintable(QString::number(driven)));
    QTest::qWait(2000);
    QCOMPARE(field.linesOf(peer).size(), driven);
    QVERIFY(!field.eventsOf(peer).join('\n').contains("disconnected"));
}

// A seat's shell hits a client's tank: the log holds the seat as any client, and a replay of the
// log scores the same hit.
void PageSeatsTest::aReplayOfTheLogRecomputesASeatsHit()
{
    Field field;
    LoopbackClient target(field.gamePort());
    // Three shell steps above the start, where a seat's shell fired from there passes.
    target.socket.send("2048.0 166.0;0.0\r\n");
    QVERIFY(field.waitForLines(target.peer, 1));
    QTest::qWait(1000);
    const std::unique_ptr<PageSeat> shooter = seated(field, "1");
    shooter->press("gun");
    QVERIFY(QTest::qWaitFor(
        [&] { return field.events().filter(QRegularExpression(" hit .* \"2\" at ")).size() == 1; },
        kWaitMs));

    QTemporaryDir folder;
    QFile log(folder.filePath("game.log"));
    QVERIFY(log.open(QIODevice::WriteOnly));
    for (const QString &line : field.lines())
        log.write(line.toLatin1() + '\n');
    log.close();
    replay::Replay replay(log.fileName().toStdString());
    while (replay.loadSome(1000)) {
    }
    QCOMPARE(replay.hits().size(), std::size_t(1));
    QVERIFY(replay.differences().empty());
}

QTEST_GUILESS_MAIN(PageSeatsTest)
#include "tst_page_seats.moc"
