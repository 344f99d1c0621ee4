// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// The server core driven by hand, as an event loop of any kind would drive it.

#include "loopback_client.h"
#include "ready_events.h"
#include "server/admission.h"
#include "server/line_budget.h"
#include "server/line_server.h"

#include <QtTest>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <utility>

using support::LoopbackClient;
using support::readyEvents;

using server::ClientId;
using server::LineServer;

using namespace std::chrono_literals;

// Lines as they arrive: how many at a time, in milliseconds from the start.
using Arrival = QPair<int, int>;
using Arrivals = QList<Arrival>;

namespace {

// Converts byte for byte, so every byte, even invalid UTF-8, becomes one character. The explicit
// length keeps embedded NULs.
QString latin1(std::string_view bytes)
{
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

// Waits up to five seconds for readyEvents to report anything on the descriptor.
bool waitReadable(int fd)
{
    return readyEvents(fd, POLLIN, std::chrono::seconds(5)) != 0;
}

// A server on a loopback port of the system's choice, driven by hand; every event that it tells
// is kept as one string.
class DrivenServer : public LineServer::Observer {
public:
    // Port 0 lets the system choose a free loopback port, which port() later reads back. The
    // server gets *this as its observer while the object is still being built; it is declared last
    // so that events_ and sockets_ already exist.
    explicit DrivenServer(server::ServingRules rules = {})
        : server("127.0.0.1", 0, *this, std::move(rules))
    {
    }

    std::uint16_t port() const
    {
        const std::string &endpoint = server.endpoint();
        return std::uint16_t(std::stoi(endpoint.substr(endpoint.rfind(':') + 1)));
    }

    // The events since the last call.
    QStringList take() { return std::exchange(events_, {}); }

    // What one readiness brings, once the listener or the client's socket is readable.
    QStringList whenListenerReadable()
    {
        // On timeout, a marker string is returned in place of events, so the failing QCOMPARE
        // shows the reason.
        if (!waitReadable(server.listenerFd()))
            return {"<listener not readable within 5 s>"};
        server.listenerReadable();
        return take();
    }
    // sockets_.at throws for an id that never connected, which fails the test loudly.
    QStringList whenReadable(ClientId id)
    {
        if (!waitReadable(sockets_.at(id)))
            return {"<client not readable within 5 s>"};
        server.clientReadable(id);
        return take();
    }

    // Keeps each client's descriptor so that tests can read its socket options and see whether it
    // is still open.
    void clientConnected(ClientId id, std::string_view peer, int fd) override
    {
        events_ << QString("connected %1 %2").arg(id).arg(latin1(peer));
        sockets_[id] = fd;
    }
    void lineReceived(ClientId id, std::string_view, const server::AssembledLine &line) override
    {
        events_
            << QString("%1 %2 %3").arg(line.cut ? "cut" : "line").arg(id).arg(latin1(line.text));
    }
    // F_GETFD succeeds only on an open descriptor, so the suffix appears only if the server closed
    // the socket before reporting. None of the expected strings have it. The error is 0 for an
    // orderly close and -1 for the idle eviction below.
    void clientDisconnected(ClientId id, std::string_view, std::string_view unended,
                            int error) override
    {
        const bool stillOpen = ::fcntl(sockets_.at(id), F_GETFD) != -1;
        events_ << QString("disconnected %1 \"%2\" %3%4")
                       .arg(id)
                       .arg(latin1(unended))
                       .arg(error)
                       .arg(stillOpen ? "" : " after the close");
    }
    void linesDropped(ClientId id, std::string_view, std::uint64_t count) override
    {
        events_ << QString("dropped %1 %2").arg(id).arg(count);
    }
    void acceptFailed(int error) override { events_ << QString("accept failed %1").arg(error); }
    void connectionRefused(std::string_view peer, std::string_view reason) override
    {
        events_ << QString("refused %1: %2").arg(latin1(peer), latin1(reason));
    }
    // Refusals held back for one address and reason, told later as a single count.
    void refusalsCounted(std::string_view address, std::string_view reason,
                         std::uint64_t count) override
    {
        events_ << QString("refused %1 more from %2: %3")
                       .arg(count)
                       .arg(latin1(address), latin1(reason));
    }
    int socketOf(ClientId id) const { return sockets_.at(id); }

private:
    // Events since the last take(), each already formatted as one string.
    QStringList events_;
    // The descriptor for each client id, recorded when it connects.
    std::map<ClientId, int> sockets_;

public:
    // Last, so that what the observer calls touch is there first.
    LineServer server;
};

} // namespace

class LineServerTest : public QObject {
    Q_OBJECT

private slots:
    void servesEachClientByItsOwnId();
    void pausesAcceptingWithoutStallingTheConnected();
    void admitsWithinTheLimits_data();
    void admitsWithinTheLimits();
    void refusedConnectionsAreClosedAtOnceAndTheRestServed();
    void anIdleConnectionGivesItsPlaceToANewcomerWhenAllAreTaken();
    void keepsClientsAlive();
    void lineBudgetLetsAClientThroughAndHoldsAFloodBack_data();
    void lineBudgetLetsAClientThroughAndHoldsAFloodBack();
    void dropsLinesOverTheBudgetAndTellsHowMany();
    void tellsWhatASecondDroppedOrRefusedWhenItEnds();
};

// Ids start at 1 and follow accept order. A late readiness for a closed client must not bring it
// back, and clients() lists only those still connected.
void LineServerTest::servesEachClientByItsOwnId()
{
    DrivenServer driven;

    // Readinesses that come to nothing, as a loop may report: nothing waits, nothing happens.
    driven.server.listenerReadable();
    QCOMPARE(driven.take(), QStringList());
    LoopbackClient first(driven.port());
    QCOMPARE(driven.whenListenerReadable(), QStringList{"connected 1 " + first.peer});
    LoopbackClient second(driven.port());
    QCOMPARE(driven.whenListenerReadable(), QStringList{"connected 2 " + second.peer});
    driven.server.clientReadable(1);
    QCOMPARE(driven.take(), QStringList());

    // The CRLF-terminated "one" is reported without its ending. The unfinished "tw" is held and
    // comes back as the unended text when the client closes.
    first.socket.send("one\r\ntw");
    QCOMPARE(driven.whenReadable(1), QStringList{"line 1 one"});
    first.socket.close();
    QCOMPARE(driven.whenReadable(1), QStringList{R"(disconnected 1 "tw" 0)"});
    // A late readiness for a client that has gone, as a notifier may still deliver.
    driven.server.clientReadable(1);
    QCOMPARE(driven.take(), QStringList());

    second.socket.send("two\n");
    QCOMPARE(driven.whenReadable(2), QStringList{"line 2 two"});
    // After client 1 leaves, only id 2 remains, so ids are not renumbered.
    QCOMPARE(driven.server.clients().size(), 1u);
    QCOMPARE(driven.server.clients().front().id, 2u);
}

void LineServerTest::pausesAcceptingWithoutStallingTheConnected()
{
    DrivenServer driven;
    LoopbackClient served(driven.port());
    QCOMPARE(driven.whenListenerReadable(), QStringList{"connected 1 " + served.peer});
    LoopbackClient waiting(driven.port());
    QVERIFY(waitReadable(driven.server.listenerFd()));
    QVERIFY(!driven.server.acceptPausedUntil());

    // No descriptor free below the limit, so that the next accept fails for want of one.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const rlimit saved = limit;
    // dup returns the lowest free descriptor. Closing it and setting the soft limit to its number
    // leaves no descriptor available, so the accept fails with EMFILE.
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    limit.rlim_cur = rlim_t(lowestFree);
    setrlimit(RLIMIT_NOFILE, &limit);
    const auto failedAt = LineServer::Clock::now();
    driven.server.listenerReadable();
    // The limit is restored at once so that the test and later accepts can open descriptors again.
    setrlimit(RLIMIT_NOFILE, &saved);

    QCOMPARE(driven.take(), QStringList{QString("accept failed %1").arg(EMFILE)});
    const auto pausedUntil = driven.server.acceptPausedUntil();
    QVERIFY(pausedUntil);
    // The pause starts from the failure and lasts at most one second.
    QVERIFY(*pausedUntil > failedAt && *pausedUntil <= failedAt + std::chrono::seconds(1));

    served.socket.send("still served\n");
    QCOMPARE(driven.whenReadable(1), QStringList{"line 1 still served"});

    // The waiting client stayed queued during the pause and is accepted once it ends.
    std::this_thread::sleep_until(*pausedUntil);
    QVERIFY(!driven.server.acceptPausedUntil());
    QCOMPARE(driven.whenListenerReadable(), QStringList{"connected 2 " + waiting.peer});
}

namespace {

std::uint32_t hostAddress(const QString &text)
{
    in_addr address{};
    inet_pton(AF_INET, text.toLatin1().constData(), &address);
    return ntohl(address.s_addr);
}

} // namespace

void LineServerTest::admitsWithinTheLimits_data()
{
    QTest::addColumn<QStringList>("allowed");
    QTest::addColumn<int>("maxPlayers");
    QTest::addColumn<int>("maxPerAddress");
    // Connections in the order they come; "-A" is one from A leaving.
    QTest::addColumn<QStringList>("connections");
    // For each connection that comes: "ok", or the reason it is refused.
    QTest::addColumn<QStringList>("verdicts");

    const QString perAddress = "2 connections from its address already (--max-per-address)";
    QTest::newRow("per address: up to the limit, then refused, then a place again")
        << QStringList() << 64 << 2
        << QStringList{"10.0.0.1", "10.0.0.1", "10.0.0.1", "10.0.0.2", "-10.0.0.1", "10.0.0.1"}
        << QStringList{"ok", "ok", perAddress, "ok", "ok"};
    QTest::newRow("per address 1: one client a machine")
        << QStringList() << 64 << 1 << QStringList{"10.0.0.1", "10.0.0.1", "10.0.0.3"}
        << QStringList{"ok", "1 connections from its address already (--max-per-address)", "ok"};
    // maxPlayers counts connections from all addresses together: the fourth is refused, and after
    // one leaves, the same address gets in.
    QTest::newRow("players: every address counts")
        << QStringList() << 3 << 8
        << QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.2", "10.0.0.3", "-10.0.0.2", "10.0.0.3"}
        << QStringList{"ok", "ok", "ok", "3 players already (--max-players)", "ok"};
    QTest::newRow("one range") << QStringList{"192.168.1.0/24"} << 64 << 8
                               << QStringList{"192.168.1.7", "192.168.1.255", "192.168.2.1",
                                              "10.0.0.1"}
                               << QStringList{"ok", "ok", "not in --allow", "not in --allow"};
    QTest::newRow("a range and one address")
        << QStringList{"10.0.0.0/8", "127.0.0.1"} << 64 << 8
        << QStringList{"10.255.0.1", "127.0.0.1", "127.0.0.2", "11.0.0.0"}
        << QStringList{"ok", "ok", "not in --allow", "not in --allow"};
    // A /0 prefix matches every address, whatever bits the base address has.
    QTest::newRow("/0 lets everyone in")
        << QStringList{"8.8.8.8/0"} << 64 << 8 << QStringList{"1.2.3.4", "255.255.255.255"}
        << QStringList{"ok", "ok"};
    QTest::newRow("a refused address holds no place")
        << QStringList{"10.0.0.1"} << 1 << 1 << QStringList{"10.0.0.2", "10.0.0.1"}
        << QStringList{"not in --allow", "ok"};
}

void LineServerTest::admitsWithinTheLimits()
{
    QFETCH(QStringList, allowed);
    QFETCH(int, maxPlayers);
    QFETCH(int, maxPerAddress);
    QFETCH(QStringList, connections);
    QFETCH(QStringList, verdicts);

    server::ConnectionLimits limits{std::size_t(maxPlayers), std::size_t(maxPerAddress), {}};
    // Each range is dereferenced without a check, so every allowed entry in the rows must parse.
    for (const QString &range : allowed)
        limits.allowed.push_back(*server::parseAddressRange(range.toStdString()));
    server::Admission admission(limits, 0);
    QStringList given;
    for (const QString &connection : connections) {
        if (connection.startsWith('-')) {
            admission.left(hostAddress(connection.mid(1)));
            continue;
        }
        const std::string refusal = admission.admit(hostAddress(connection), 3);
        given << (refusal.empty() ? QString("ok") : QString::fromStdString(refusal));
    }
    QCOMPARE(given, verdicts);
}

void LineServerTest::refusedConnectionsAreClosedAtOnceAndTheRestServed()
{
    server::ServingRules rules;
    rules.limits.maxPerAddress = 2;
    DrivenServer driven(rules);
    // Counts the descriptors 0 to 1023 that are open in this process, the server's and the
    // clients' alike.
    const auto descriptorsOpen = [] {
        int open = 0;
        for (int fd = 0; fd < 1024; ++fd)
            open += ::fcntl(fd, F_GETFD) != -1;
        return open;
    };

    LoopbackClient first(driven.port());
    LoopbackClient second(driven.port());
    LoopbackClient third(driven.port());
    // All three waiting at once are taken in one readiness.
    QCOMPARE(driven.whenListenerReadable(),
             (QStringList{"connected 1 " + first.peer, "connected 2 " + second.peer,
                          "refused " + third.peer +
                              ": 2 connections from its address already (--max-per-address)"}));
    // End of stream on the client shows that the server closed the refused connection rather than
    // leaving it open.
    QVERIFY(third.socket.seesEndOfStream());

    first.socket.send("1048.0 246.0;0.0\n");
    QCOMPARE(driven.whenReadable(1), QStringList{"line 1 1048.0 246.0;0.0"});
    first.socket.close();
    QCOMPARE(driven.whenReadable(1), QStringList{R"(disconnected 1 "" 0)"});
    LoopbackClient fourth(driven.port());
    QCOMPARE(driven.whenListenerReadable(), QStringList{"connected 3 " + fourth.peer});
    // The count with the fourth client connected, compared below after the fifth is refused.
    const int held = descriptorsOpen();
    // Within a second of the third's refusal, for the same reason: counted, to be told with
    // the others of its second.
    LoopbackClient fifth(driven.port());
    // The fifth is refused within the same second for the same reason, so nothing is told yet; it
    // is only counted.
    QCOMPARE(driven.whenListenerReadable(), QStringList());
    QVERIFY(fifth.socket.seesEndOfStream());
    // tellUntold tells every held count at once, without waiting for its second to end.
    driven.server.tellUntold();
    QCOMPARE(driven.take(),
             QStringList{"refused 1 more from 127.0.0.1: 2 connections from its address already "
                         "(--max-per-address)"});
    // The server holds nothing of it: the one more is the client's own end.
    QCOMPARE(descriptorsOpen(), held + 1);
}

// Idle connections cannot keep a player out: while every place is taken, the longest idle of
// them goes once it has sent nothing for a while.
void LineServerTest::anIdleConnectionGivesItsPlaceToANewcomerWhenAllAreTaken()
{
    // Two places, and a connection counts as idle after one second without input.
    server::ServingRules rules;
    rules.limits.maxPlayers = 2;
    rules.limits.idleAfter = 1s;
    DrivenServer driven(rules);
    LoopbackClient quiet(driven.port());
    LoopbackClient playing(driven.port());
    QCOMPARE(driven.whenListenerReadable(),
             (QStringList{"connected 1 " + quiet.peer, "connected 2 " + playing.peer}));
    // Refused because the idle time has not passed yet, so no connection can be made to give up
    // its place.
    LoopbackClient early(driven.port());
    QCOMPARE(driven.whenListenerReadable(),
             QStringList{"refused " + early.peer + ": 2 players already (--max-players)"});

    // After the idle time has passed, the playing client sends a full line. The quiet one sends
    // only a partial "10", which yields no event and does not save it: it is dropped with that
    // text unended and error -1 when the newcomer arrives.
    std::this_thread::sleep_for(1100ms);
    playing.socket.send("1048.0 246.0;0.0\n");
    QCOMPARE(driven.whenReadable(2), QStringList{"line 2 1048.0 246.0;0.0"});
    quiet.socket.send("10");
    QCOMPARE(driven.whenReadable(1), QStringList());
    LoopbackClient newcomer(driven.port());
    QCOMPARE(driven.whenListenerReadable(),
             (QStringList{R"(disconnected 1 "10" -1)", "connected 3 " + newcomer.peer}));
    QVERIFY(quiet.socket.seesEndOfStream());
    // The one that played keeps its place.
    LoopbackClient another(driven.port());
    // Only the connection that stayed idle gave up its place, so both places are full again.
    QCOMPARE(driven.whenListenerReadable(),
             QStringList{"refused " + another.peer + ": 2 players already (--max-players)"});
}

// The accepted socket has TCP keepalive on: probes start after 30 s idle, repeat every 10 s, and
// give up after 3 failures.
void LineServerTest::keepsClientsAlive()
{
    DrivenServer driven;
    LoopbackClient client(driven.port());
    QCOMPARE(driven.whenListenerReadable().size(), 1);
    const int fd = driven.socketOf(1);
    const auto option = [fd](int level, int name) {
        int value = -1;
        socklen_t length = sizeof value;
        getsockopt(fd, level, name, &value, &length);
        return value;
    };
    QCOMPARE(option(SOL_SOCKET, SO_KEEPALIVE), 1);
    QCOMPARE(option(IPPROTO_TCP, TCP_KEEPIDLE), 30);
    QCOMPARE(option(IPPROTO_TCP, TCP_KEEPINTVL), 10);
    QCOMPARE(option(IPPROTO_TCP, TCP_KEEPCNT), 3);
}

void LineServerTest::lineBudgetLetsAClientThroughAndHoldsAFloodBack_data()
{
    QTest::addColumn<Arrivals>("arrivals");
    QTest::addColumn<int>("passed");

    // 120 lines, one every 500 ms, all pass.
    Arrivals cadence;
    for (int ms = 0; ms < 60'000; ms += 500)
        cadence << Arrival{ms, 1};
    QTest::newRow("the client's two lines a second for a minute") << cadence << 120;

    // Its event loop stalls for five seconds; then both of its timers fire at once.
    Arrivals stalled;
    for (int ms = 0; ms < 10'000; ms += 500)
        stalled << Arrival{ms, 1};
    // 20 lines before the stall, 2 at once, then 29 more: 20 + 2 + 29 = 51, all of which must
    // pass.
    stalled << Arrival{15'000, 2};
    for (int ms = 15'500; ms < 30'000; ms += 500)
        stalled << Arrival{ms, 1};
    QTest::newRow("a stall of the client, then both timers at once") << stalled << 51;

    // The server read nothing for ten seconds, and now finds twenty lines at once.
    QTest::newRow("a stall of the server's")
        << Arrivals{{0, 2}, {10'000, 20}, {10'500, 1}, {11'000, 1}} << 24;

    // A burst of 4000 lines in all, of which only 55 may pass.
    QTest::newRow("a flood: the burst, then ten a second")
        << Arrivals{{0, 1000}, {1000, 1000}, {1500, 1000}, {11'500, 1000}} << 55;
}

void LineServerTest::lineBudgetLetsAClientThroughAndHoldsAFloodBack()
{
    QFETCH(Arrivals, arrivals);
    QFETCH(int, passed);

    // A fixed starting time point makes the outcome depend only on the arrival times, not on the
    // real clock.
    const auto start = server::LineBudget::Clock::time_point(1h);
    server::LineBudget budget({}, start);
    int through = 0;
    for (const auto &[ms, lines] : arrivals)
        for (int line = 0; line < lines; ++line)
            through += budget.take(start + std::chrono::milliseconds(ms));
    QCOMPARE(through, passed);
}

void LineServerTest::dropsLinesOverTheBudgetAndTellsHowMany()
{
    server::ServingRules rules;
    // With this rate, the test expects three lines to pass at once and one more after a little
    // over a second.
    rules.lineRate = {1, 3};
    DrivenServer driven(rules);
    LoopbackClient flooder(driven.port());
    QCOMPARE(driven.whenListenerReadable().size(), 1);

    flooder.socket.send("1\n2\n3\n4\n5\n");
    QCOMPARE(driven.whenReadable(1), (QStringList{"line 1 1", "line 1 2", "line 1 3"}));
    // Told at most once a second: the next second's read tells the drops so far.
    std::this_thread::sleep_for(1100ms);
    flooder.socket.send("6\n7\n");
    QCOMPARE(driven.whenReadable(1), (QStringList{"line 1 6", "dropped 1 3"}));
    flooder.socket.send("8\n");
    QCOMPARE(driven.whenReadable(1), QStringList());
    // What is left to tell comes before it leaves.
    flooder.socket.close();
    // The held count of 1 is told before the disconnect is reported.
    QCOMPARE(driven.whenReadable(1), (QStringList{"dropped 1 1", R"(disconnected 1 "" 0)"}));
}

void LineServerTest::tellsWhatASecondDroppedOrRefusedWhenItEnds()
{
    server::ServingRules rules;
    rules.lineRate = {1, 3};
    rules.limits.maxPerAddress = 1;
    DrivenServer driven(rules);
    // Nothing is due before anything has been dropped or refused.
    QVERIFY(!driven.server.nextTellingDue());
    LoopbackClient flooder(driven.port());
    QCOMPARE(driven.whenListenerReadable().size(), 1);

    // Lines over the budget, then nothing more to read.
    const auto flooded = LineServer::Clock::now();
    flooder.socket.send("1\n2\n3\n4\n5\n");
    // Three of the five lines pass; two are dropped and counted.
    QCOMPARE(driven.whenReadable(1).size(), 3);
    // Three refused from the address: the first told at once, the rest counted.
    const QString reason = "1 connections from its address already (--max-per-address)";
    std::vector<std::unique_ptr<LoopbackClient>> knockers;
    for (int i = 0; i < 3; ++i)
        knockers.push_back(std::make_unique<LoopbackClient>(driven.port()));
    // Only the first knocker's refusal is told at once; the other two are counted.
    QCOMPARE(driven.whenListenerReadable(),
             QStringList{"refused " + knockers.front()->peer + ": " + reason});
    // Called before the second has ended, so nothing is due.
    driven.server.tellDue();
    QCOMPARE(driven.take(), QStringList());

    const std::optional<LineServer::Clock::time_point> due = driven.server.nextTellingDue();
    // The telling falls due once the second that started with the flood ends, with a little slack.
    QVERIFY(due && *due > flooded && *due <= flooded + 1100ms);
    std::this_thread::sleep_until(*due + 50ms);
    driven.server.tellDue();
    QStringList told = driven.take();
    // Sorted because the test does not fix which of the two counts is told first.
    told.sort();
    QCOMPARE(told, (QStringList{"dropped 1 2", "refused 2 more from 127.0.0.1: " + reason}));
    QVERIFY(!driven.server.nextTellingDue());

    // Within the next second, counted on; told at a stop, all at once.
    LoopbackClient late(driven.port());
    QVERIFY(waitReadable(driven.server.listenerFd()));
    driven.server.listenerReadable();
    flooder.socket.send("6\n7\n8\n9\n");
    QCOMPARE(driven.whenReadable(1), QStringList{"line 1 6"});
    QCOMPARE(driven.take(), QStringList());
    // tellUntold tells both held counts without waiting for their second to end, after which
    // nothing is due.
    driven.server.tellUntold();
    told = driven.take();
    told.sort();
    QCOMPARE(told, (QStringList{"dropped 1 3", "refused 1 more from 127.0.0.1: " + reason}));
    QVERIFY(!driven.server.nextTellingDue());
}

QTEST_GUILESS_MAIN(LineServerTest)
#include "tst_line_server.moc"
