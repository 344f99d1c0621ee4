// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// The server core driven by hand, as an event loop of any kind would drive it.

#include "server/line_server.h"

#include <QtTest>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>

using serverlink::Fd;
using tankserver::ClientId;
using tankserver::LineServer;

namespace {

// Every event as one string, and each client's socket as the server handed it over.
class Recorder : public LineServer::Observer {
public:
    void clientConnected(ClientId id, std::string_view peer, int fd) override
    {
        events << QString("connected %1 %2").arg(id).arg(text(peer));
        sockets[id] = fd;
    }
    void lineReceived(ClientId id, std::string_view, const tankserver::AssembledLine &line) override
    {
        events << QString("%1 %2 %3").arg(line.cut ? "cut" : "line").arg(id).arg(text(line.text));
    }
    void clientDisconnected(ClientId id, std::string_view, std::string_view unended,
                            int error) override
    {
        const bool stillOpen = ::fcntl(sockets[id], F_GETFD) != -1;
        events << QString("disconnected %1 \"%2\" %3%4")
                      .arg(id)
                      .arg(text(unended))
                      .arg(error)
                      .arg(stillOpen ? "" : " after the close");
    }
    void acceptFailed(int error) override { events << QString("accept failed %1").arg(error); }

    // The events since the last call.
    QStringList take() { return std::exchange(events, {}); }

    std::map<ClientId, int> sockets;

private:
    static QString text(std::string_view bytes)
    {
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    }

    QStringList events;
};

bool waitReadable(int fd)
{
    pollfd readable{fd, POLLIN, 0};
    return ::poll(&readable, 1, 5000) == 1;
}

std::uint16_t portOf(const LineServer &server)
{
    const std::string &endpoint = server.endpoint();
    return std::uint16_t(std::stoi(endpoint.substr(endpoint.rfind(':') + 1)));
}

// A client of the server's, connected over loopback; its address:port as the server names it.
struct Client {
    explicit Client(std::uint16_t port)
        : socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(socket.get(), reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            qFatal("cannot connect to the server");
        }
        socklen_t size = sizeof address;
        ::getsockname(socket.get(), reinterpret_cast<sockaddr *>(&address), &size);
        peer = "127.0.0.1:" + QString::number(ntohs(address.sin_port));
    }

    void send(std::string_view bytes) const
    {
        QCOMPARE(::send(socket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL),
                 ssize_t(bytes.size()));
    }

    Fd socket;
    QString peer;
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
    Recorder recorder;
    LineServer server("127.0.0.1", 0, recorder);

    // A readiness that comes to nothing, as a loop may report: nothing waits, nothing happens.
    server.listenerReadable();
    QCOMPARE(recorder.take(), QStringList());

    Client first(portOf(server));
    QVERIFY(waitReadable(server.listenerFd()));
    server.listenerReadable();
    Client second(portOf(server));
    QVERIFY(waitReadable(server.listenerFd()));
    server.listenerReadable();
    QCOMPARE(recorder.take(),
             (QStringList{"connected 1 " + first.peer, "connected 2 " + second.peer}));

    server.clientReadable(1);
    QCOMPARE(recorder.take(), QStringList());

    first.send("one\r\ntw");
    QVERIFY(waitReadable(recorder.sockets[1]));
    server.clientReadable(1);
    QCOMPARE(recorder.take(), QStringList{"line 1 one"});

    first.socket.close();
    QVERIFY(waitReadable(recorder.sockets[1]));
    server.clientReadable(1);
    QCOMPARE(recorder.take(), QStringList{R"(disconnected 1 "tw" 0)"});
    // A late readiness for a client that has gone, as a notifier may still deliver.
    server.clientReadable(1);
    QCOMPARE(recorder.take(), QStringList());

    second.send("two\n");
    QVERIFY(waitReadable(recorder.sockets[2]));
    server.clientReadable(2);
    QCOMPARE(recorder.take(), QStringList{"line 2 two"});
    QCOMPARE(server.clients().size(), 1u);
    QCOMPARE(server.clients().front().id, 2u);
}

void ServerCoreTest::pausesAcceptingWithoutStallingTheConnected()
{
    Recorder recorder;
    LineServer server("127.0.0.1", 0, recorder);
    Client served(portOf(server));
    QVERIFY(waitReadable(server.listenerFd()));
    server.listenerReadable();
    Client waiting(portOf(server));
    QVERIFY(waitReadable(server.listenerFd()));
    QCOMPARE(recorder.take().size(), 1);
    QVERIFY(!server.acceptPausedUntil());

    // No descriptor free below the limit, so that the next accept fails for want of one.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const rlimit saved = limit;
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    limit.rlim_cur = rlim_t(lowestFree);
    setrlimit(RLIMIT_NOFILE, &limit);
    const auto failedAt = LineServer::Clock::now();
    server.listenerReadable();
    setrlimit(RLIMIT_NOFILE, &saved);

    QCOMPARE(recorder.take(), QStringList{QString("accept failed %1").arg(EMFILE)});
    const auto pausedUntil = server.acceptPausedUntil();
    QVERIFY(pausedUntil);
    QVERIFY(*pausedUntil > failedAt && *pausedUntil <= failedAt + std::chrono::seconds(1));

    served.send("still served\n");
    QVERIFY(waitReadable(recorder.sockets[1]));
    server.clientReadable(1);
    QCOMPARE(recorder.take(), QStringList{"line 1 still served"});

    std::this_thread::sleep_until(*pausedUntil);
    QVERIFY(!server.acceptPausedUntil());
    server.listenerReadable();
    QCOMPARE(recorder.take(), QStringList{"connected 2 " + waiting.peer});
}

QTEST_GUILESS_MAIN(ServerCoreTest)
#include "tst_server_core.moc"
