// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// The server core driven by hand, as an event loop of any kind would drive it.

#include "loopback_client.h"
#include "ready_events.h"
#include "server/line_server.h"

#include <QtTest>
#include <cerrno>
#include <fcntl.h>
#include <map>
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

namespace {

QString latin1(std::string_view bytes)
{
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

bool waitReadable(int fd)
{
    return readyEvents(fd, POLLIN, std::chrono::seconds(5)) != 0;
}

// A server on a loopback port of the system's choice, driven by hand; every event that it tells
// is kept as one string.
class DrivenServer : public LineServer::Observer {
public:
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
        if (!waitReadable(server.listenerFd()))
            return {"<listener not readable within 5 s>"};
        server.listenerReadable();
        return take();
    }
    QStringList whenReadable(ClientId id)
    {
        if (!waitReadable(sockets_.at(id)))
            return {"<client not readable within 5 s>"};
        server.clientReadable(id);
        return take();
    }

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
    void acceptFailed(int error) override { events_ << QString("accept failed %1").arg(error); }

private:
    QStringList events_;
    std::map<ClientId, int> sockets_;

public:
    // Last, so that what the observer calls touch is there first.
    LineServer server{"127.0.0.1", 0, *this};
};

} // namespace

class ServerCoreTest : public QObject {
    Q_OBJECT

private slots:
    void servesEachClientByItsOwnId();
    void pausesAcceptingWithoutStallingTheConnected();
};

void ServerCoreTest::servesEachClientByItsOwnId()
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

    first.socket.send("one\r\ntw");
    QCOMPARE(driven.whenReadable(1), QStringList{"line 1 one"});
    first.socket.close();
    QCOMPARE(driven.whenReadable(1), QStringList{R"(disconnected 1 "tw" 0)"});
    // A late readiness for a client that has gone, as a notifier may still deliver.
    driven.server.clientReadable(1);
    QCOMPARE(driven.take(), QStringList());

    second.socket.send("two\n");
    QCOMPARE(driven.whenReadable(2), QStringList{"line 2 two"});
    QCOMPARE(driven.server.clients().size(), 1u);
    QCOMPARE(driven.server.clients().front().id, 2u);
}

void ServerCoreTest::pausesAcceptingWithoutStallingTheConnected()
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
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    limit.rlim_cur = rlim_t(lowestFree);
    setrlimit(RLIMIT_NOFILE, &limit);
    const auto failedAt = LineServer::Clock::now();
    driven.server.listenerReadable();
    setrlimit(RLIMIT_NOFILE, &saved);

    QCOMPARE(driven.take(), QStringList{QString("accept failed %1").arg(EMFILE)});
    const auto pausedUntil = driven.server.acceptPausedUntil();
    QVERIFY(pausedUntil);
    QVERIFY(*pausedUntil > failedAt && *pausedUntil <= failedAt + std::chrono::seconds(1));

    served.socket.send("still served\n");
    QCOMPARE(driven.whenReadable(1), QStringList{"line 1 still served"});

    std::this_thread::sleep_until(*pausedUntil);
    QVERIFY(!driven.server.acceptPausedUntil());
    QCOMPARE(driven.whenListenerReadable(), QStringList{"connected 2 " + waiting.peer});
}

QTEST_GUILESS_MAIN(ServerCoreTest)
#include "tst_server_core.moc"
