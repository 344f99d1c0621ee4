// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// A browser's seats at the game, driven by hand on a clock of the test's: what the game is told of
// each seat, and under which limits.

#include "loopback_client.h"
#include "ready_events.h"
#include "seat/seats.h"
#include "server/line_server.h"

#include <QtTest>
#include <poll.h>

using seat::Press;
using seat::Seats;
using seat::Taken;
using Clock = Seats::Clock;
using namespace std::chrono_literals;

namespace {

// Runs Seats against a real LineServer on loopback, whose Game observer records each callback as
// one string that tests drain with take(), so seat connections, lines and leavings show up beside
// real clients' events. Table builds them in order: the server reports to the game, and the seats
// sit on both. Time never moves by itself: presses and socket ends carry explicit time points from
// at(), and runUntil runs each due tick in turn. Table::join aborts the run on any refusal, so
// tests that expect one call seats.join directly and read the text through refusal().
const Clock::time_point kStart{1h};
// 192.168.1.20 and 192.168.1.21, host byte order.
constexpr std::uint32_t kPhone = 0xc0a80114;
// It differs from kPhone only in the last octet, so a per-address limit counts the two apart.
constexpr std::uint32_t kTablet = 0xc0a80115;

// kStart lies an hour past the clock's epoch, so at(0ms) equals kStart, the time every default
// join uses.
Clock::time_point at(std::chrono::milliseconds since)
{
    return kStart + since;
}

// The game as a server's observer: every call it is told, one string each.
class Game : public server::LineServer::Observer {
public:
    // std::exchange hands back the events so far and leaves the list empty, so each comparison
    // sees only what happened since the last take.
    QStringList take() { return std::exchange(events_, {}); }

    void clientConnected(server::ClientId id, std::string_view peer, int fd) override
    {
        // Seats own no descriptor, so a seat's connection shows fd -1 here.
        note(QString("%1 connected #%2 fd %3").arg(text(peer)).arg(id).arg(fd));
    }
    void lineReceived(server::ClientId id, std::string_view peer,
                      const server::AssembledLine &line) override
    {
        note(QString("%1 #%2 \"%3\"").arg(text(peer)).arg(id).arg(text(line.text)));
    }
    void linesDropped(server::ClientId id, std::string_view peer, std::uint64_t count) override
    {
        note(QString("%1 #%2 dropped %3").arg(text(peer)).arg(id).arg(count));
    }
    void clientDisconnected(server::ClientId id, std::string_view peer, std::string_view unended,
                            int error) override
    {
        // A seat that leaves reports an empty unended line and error 0.
        note(QString("%1 #%2 disconnected \"%3\" %4")
                 .arg(text(peer))
                 .arg(id)
                 .arg(text(unended))
                 .arg(error));
    }
    void acceptFailed(int error) override { note(QString("accept failed %1").arg(error)); }
    void connectionRefused(std::string_view peer, std::string_view reason) override
    {
        note(QString("%1 refused: %2").arg(text(peer), text(reason)));
    }
    void refusalsCounted(std::string_view address, std::string_view reason,
                         std::uint64_t count) override
    {
        note(QString("%1 refused %2 more: %3").arg(text(address)).arg(count).arg(text(reason)));
    }

private:
    // fromLatin1 maps each byte to one character, so any bytes come out whole, invalid UTF-8
    // included.
    static QString text(std::string_view bytes)
    {
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    }
    void note(const QString &event) { events_ << event; }

    QStringList events_;
};

server::ServingRules limits(std::size_t players, std::size_t perAddress)
{
    server::ServingRules rules;
    rules.limits.maxPlayers = players;
    rules.limits.maxPerAddress = perAddress;
    return rules;
}

// The game with its port on loopback, and its seats.
struct Table {
    // Port 0 lets the system pick a free port, read back from endpoint(); the members are declared
    // game, server, seats so each exists before the next is built over it.
    explicit Table(server::ServingRules rules = {})
        : server("127.0.0.1", 0, game, std::move(rules))
        , seats(server, game)
    {
    }

    Taken join(seat::SocketId socket, std::u16string_view number, std::uint32_t address = kPhone,
               Clock::time_point now = kStart)
    {
        const seat::Answer answer =
            seats.join(socket, address, "192.168.1.20:4000" + std::to_string(socket), number, now);
        if (const auto *refusal = std::get_if<std::string>(&answer))
            qFatal("refused: %s", refusal->c_str());
        return std::get<Taken>(answer);
    }
    QString refusal(const seat::Answer &answer)
    {
        const auto *refusal = std::get_if<std::string>(&answer);
        // A taken seat yields "<a seat>", so a comparison against an expected refusal fails with a
        // readable message.
        return refusal ? QString::fromStdString(*refusal) : QString("<a seat>");
    }
    // Runs every due tick up to `until`, at the time it falls due.
    QStringList runUntil(Clock::time_point until)
    {
        // A tick later than `until` stays pending for the next call, so consecutive calls split
        // time without losing a tick.
        while (const std::optional<Clock::time_point> due = seats.nextDue()) {
            if (*due > until)
                break;
            seats.runDue(*due);
        }
        return game.take();
    }

    Game game;
    server::LineServer server;
    Seats seats;
};

} // namespace

class SeatsTest : public QObject {
    Q_OBJECT

private slots:
    void aSeatIsAConnectionThatReportsAsTheClient();
    void playerNumbersAsTheNumberBoxTakesThem_data();
    void playerNumbersAsTheNumberBoxTakesThem();
    void seatsAndClientsShareThePlayersLimits();
    void aSeatIsRefusedFromAnAddressWithItsShare();
    void aSeatWaitsForItsPageThenLeaves();
    void aRejoinTakesTheSeatFromASocketThatSeemsOpen();
    void tokensAreSecretsOfTheirOwn();
};

void SeatsTest::aSeatIsAConnectionThatReportsAsTheClient()
{
    Table table;
    const Taken seat = table.join(1, u"7");
    QCOMPARE(seat.playerNumber, u"7");
    QVERIFY(table.seats.isSeat(seat.id));
    QCOMPARE(table.game.take(),
             QStringList{QString("192.168.1.20:40001 connected #%1 fd -1").arg(seat.id)});

    table.seats.turn(1, 20, 0);
    table.seats.press(1, Press::Start, at(0ms));
    table.seats.press(1, Press::Gun, at(500ms));
    const QString peer = QString("192.168.1.20:40001 #%1 ").arg(seat.id);
    // Ticks run only as far as 1500 ms, so exactly two lines come out, each beginning with the
    // player number 7.
    QCOMPARE(table.runUntil(at(1500ms)),
             (QStringList{peer + "\"7058.0 256.0;90.0\"", peer + "\"7178.0 256.0;90.0\""}));
    table.seats.press(1, Press::Stop, at(1600ms));
    // Stop at 1600 ms still lets one more line out before 2500 ms.
    QCOMPARE(table.runUntil(at(2500ms)), QStringList{peer + "\"71108.0 256.0;90.0\""});
    // Nothing of another socket, nor for one that holds no seat.
    table.seats.press(2, Press::Start, at(2500ms));
    QCOMPARE(table.runUntil(at(3000ms)), QStringList{});
}

void SeatsTest::playerNumbersAsTheNumberBoxTakesThem_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("taken");

    QTest::newRow("a number") << "12"
                              << "12";
    QTest::newRow("any text, as the box takes it") << "Ж; x"
                                                   << "Ж; x";
    // Carriage returns and line feeds are removed rather than refused.
    QTest::newRow("line breaks dropped") << "1\r\n2"
                                         << "12";
    // The emoji is two UTF-16 units, so the string's size is 17, yet it counts as one character
    // and the number fits.
    QTest::newRow("16 characters, one outside the BMP") << "123456789012345😀"
                                                        << "123456789012345😀";
    QTest::newRow("17 characters") << "12345678901234567"
                                   << "refused: A player number has at most 16 characters.";
    QTest::newRow("empty") << ""
                           << "refused: Type a player number first.";
    // Whitespace alone counts as no number at all.
    QTest::newRow("only spaces") << " \t "
                                 << "refused: Type a player number first.";
    QTest::newRow("only a line break") << "\r\n"
                                       << "refused: Type a player number first.";
}

void SeatsTest::playerNumbersAsTheNumberBoxTakesThem()
{
    QFETCH(QString, asked);
    QFETCH(QString, taken);

    Table table;
    const seat::Answer answer =
        table.seats.join(1, kPhone, "192.168.1.20:40001", asked.toStdU16String(), kStart);
    if (const auto *seat = std::get_if<Taken>(&answer))
        QCOMPARE(QString::fromStdU16String(seat->playerNumber), taken);
    else
        QCOMPARE("refused: " + table.refusal(answer), taken);
}

void SeatsTest::seatsAndClientsShareThePlayersLimits()
{
    Table table(limits(2, 8));
    table.join(1, u"1");
    // The port is the text after the endpoint's last colon; one seat plus this real client fill
    // the limit of two.
    support::LoopbackClient client(std::uint16_t(
        std::stoi(table.server.endpoint().substr(table.server.endpoint().rfind(':') + 1))));
    QVERIFY(support::readyEvents(table.server.listenerFd(), POLLIN, 5s));
    // Nothing drives the server here, so it accepts only when told its listener is readable, after
    // poll says so.
    table.server.listenerReadable();
    table.game.take();

    QCOMPARE(table.refusal(table.seats.join(2, kTablet, "192.168.1.21:5000", u"3", kStart)),
             "The game is full: try again when a player has left.");
    // The game gets the reason and the limit's option, while the page gets the player-facing text.
    QCOMPARE(table.game.take(),
             QStringList{"192.168.1.21:5000 refused: 2 players already (--max-players)"});
}

void SeatsTest::aSeatIsRefusedFromAnAddressWithItsShare()
{
    Table table(limits(8, 1));
    table.join(1, u"1");
    QCOMPARE(table.refusal(table.seats.join(2, kPhone, "192.168.1.20:5000", u"2", kStart)),
             "Too many players from your address already.");
    table.game.take();
    table.join(3, u"3", kTablet);
    // The refused join left nothing behind: only socket 1's and socket 3's seats count.
    QCOMPARE(table.seats.count(), 2u);
}

void SeatsTest::aSeatWaitsForItsPageThenLeaves()
{
    Table table(limits(1, 8));
    const Taken seat = table.join(1, u"1");
    table.seats.press(1, Press::Start, at(0ms));
    table.seats.press(1, Press::Gun, at(0ms));
    table.runUntil(at(1000ms));
    table.game.take();
    const QString peer = QString("192.168.1.20:40001 #%1 ").arg(seat.id);

    // The drive stops with the socket, as a failed write stops it; the shell flies on.
    table.seats.socketEnded(1, at(1500ms));
    QCOMPARE(table.runUntil(at(2500ms)), QStringList{peer + "\"1148.0 196.0;0.0\""});
    // A press from the ended socket is ignored, so no line comes out through 2900 ms.
    table.seats.press(1, Press::Start, at(2500ms));
    QCOMPARE(table.runUntil(at(2900ms)), QStringList{});

    // Back within the wait: the same seat, and the tank drives on from where it stood.
    const seat::Answer back = table.seats.rejoin(2, seat.token);
    QCOMPARE(std::get<Taken>(back).id, seat.id);
    // The old socket had already ended, so nothing was replaced, unlike the rejoin at 505.
    QVERIFY(!std::get<Taken>(back).replaced);
    table.seats.press(2, Press::Start, at(3000ms));
    QCOMPARE(table.runUntil(at(4000ms)),
             (QStringList{peer + "\"1148.0 166.0;0.0\"", peer + "\"1048.0 236.0;0.0\"",
                          peer + "\"1148.0 136.0;0.0\""}));

    // Gone for good 60 s after the socket ended, as a client that disconnects; its place is free.
    table.seats.socketEnded(2, at(4000ms));
    table.runUntil(at(63999ms));
    // 4000 ms plus 60000 ms falls at 64000 ms exactly: one tick earlier the seat is still there,
    // at it the game hears it leave.
    QCOMPARE(table.runUntil(at(64000ms)), QStringList{peer + "disconnected \"\" 0"});
    QVERIFY(!table.seats.isSeat(seat.id));
    QCOMPARE(table.refusal(table.seats.rejoin(3, seat.token)), "Your seat has gone: join again.");
    // With one player allowed, this join only succeeds because the gone seat freed its place.
    table.join(3, u"2", kPhone, at(64000ms));
}

void SeatsTest::aRejoinTakesTheSeatFromASocketThatSeemsOpen()
{
    Table table;
    const Taken seat = table.join(1, u"1");
    // A socket that already holds a seat cannot join a second time.
    QCOMPARE(table.refusal(table.seats.join(1, kPhone, "192.168.1.20:40001", u"2", kStart)),
             "This page plays already.");
    table.game.take();

    // A phone that slept holds a socket that nobody has closed yet.
    const seat::Answer back = table.seats.rejoin(2, seat.token);
    // The old socket never ended, so the rejoin reports it as replaced.
    QCOMPARE(std::get<Taken>(back).replaced, std::optional<seat::SocketId>(1));
    table.seats.press(1, Press::Start, at(0ms));
    // Presses from the replaced socket produce nothing.
    QCOMPARE(table.runUntil(at(1000ms)), QStringList{});
    table.seats.press(2, Press::Start, at(1000ms));
    // When the old socket ends at last, the seat plays on from the new one.
    table.seats.socketEnded(1, at(1500ms));
    // Two lines between 1000 ms and 3000 ms come from socket 2 even after socket 1 ends.
    QCOMPARE(table.runUntil(at(3000ms)).size(), 2);
}

void SeatsTest::tokensAreSecretsOfTheirOwn()
{
    Table table;
    const Taken first = table.join(1, u"1");
    // The same player number from another address is accepted; numbers need not differ.
    const Taken second = table.join(2, u"1", kTablet);
    QVERIFY(
        QRegularExpression("^[0-9a-f]{32}$").match(QString::fromStdString(first.token)).hasMatch());
    QVERIFY(first.token != second.token);
    QVERIFY(first.id != second.id);
    // A token missing its first character is refused with the text of a seat that has gone.
    QCOMPARE(table.refusal(table.seats.rejoin(3, first.token.substr(1))),
             "Your seat has gone: join again.");
}

// No application object is built: Table drives the server by hand, with no event loop.
QTEST_APPLESS_MAIN(SeatsTest)
#include "tst_seats.moc"
