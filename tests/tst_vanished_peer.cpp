// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// A peer that vanishes without a word (a laptop asleep, out of the Wi-Fi): its packets stop, and
// keep-alive finds out. Run in a network namespace of the test's own, where a drop rule on the
// loopback touches nothing else; with keep-alive times of seconds rather than the servers'
// half minute, so that the test is quick. What the servers set is checked in tst_line_server.

#include "loopback_client.h"
#include "ready_events.h"
#include "server/line_server.h"

#include <QtTest>
#include <cerrno>
#include <filesystem>
#include <poll.h>

using support::LoopbackClient;

namespace {

class Watched : public server::LineServer::Observer {
public:
    void clientConnected(server::ClientId, std::string_view, int fd) override { socket = fd; }
    void lineReceived(server::ClientId, std::string_view, const server::AssembledLine &) override {}
    void linesDropped(server::ClientId, std::string_view, std::uint64_t) override {}
    void clientDisconnected(server::ClientId, std::string_view, std::string_view,
                            int error) override
    {
        leftWith = error;
    }
    void acceptFailed(int) override {}
    void connectionRefused(std::string_view, std::string_view) override {}
    void refusalsCounted(std::string_view, std::string_view, std::uint64_t) override {}

    int socket = -1;
    std::optional<int> leftWith;
};

bool inNetworkOfItsOwn()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/ns/net", error) !=
           std::filesystem::read_symlink("/proc/1/ns/net", error);
}

QString nft(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start("nft", arguments);
    if (!process.waitForFinished(5000) || process.exitCode() != 0)
        return "nft " + arguments.join(' ') + ": " + process.readAll() + process.errorString();
    return {};
}

} // namespace

class VanishedPeerTest : public QObject {
    Q_OBJECT

private slots:
    void aPeerWhosePacketsStopIsSeenToLeave();
};

void VanishedPeerTest::aPeerWhosePacketsStopIsSeenToLeave()
{
    if (!inNetworkOfItsOwn())
        QSKIP("no network namespace of its own: a drop rule here would touch this machine's");

    Watched watched;
    server::ServingRules rules;
    rules.keepAlive = {std::chrono::seconds(1), std::chrono::seconds(1), 2};
    server::LineServer server("127.0.0.1", 0, watched, rules);
    const auto port = std::uint16_t(std::stoi(server.endpoint().substr(10)));
    LoopbackClient client(port);
    QVERIFY(support::readyEvents(server.listenerFd(), POLLIN, std::chrono::seconds(5)) != 0);
    server.listenerReadable();
    QVERIFY(watched.socket >= 0);

    // From now on nothing reaches the client: the server's probes go unanswered.
    const QString clientPort = QString::number(client.socket.localPort());
    for (const QStringList &command :
         {QStringList{"add", "table", "inet", "vanish"},
          QStringList{"add", "chain", "inet", "vanish", "out",
                      "{ type filter hook output priority 0 ; }"},
          QStringList{"add", "rule", "inet", "vanish", "out", "tcp", "dport", clientPort, "drop"}})
        QCOMPARE(nft(command), QString());

    // Idle 1 s, then 2 probes 1 s apart: gone after some 3 s.
    QElapsedTimer waited;
    waited.start();
    while (!watched.leftWith && waited.elapsed() < 10'000)
        if (support::readyEvents(watched.socket, POLLIN, std::chrono::seconds(1)) != 0)
            server.clientReadable(1);
    QCOMPARE(watched.leftWith, std::optional<int>(ETIMEDOUT));
    QVERIFY2(waited.elapsed() >= 2000, qPrintable(QString::number(waited.elapsed())));
}

QTEST_GUILESS_MAIN(VanishedPeerTest)
#include "tst_vanished_peer.moc"
