// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "descriptors/open_files_limit.h"
#include "loopback_server.h"
#include "no_display.h"
#include "process_status.h"
#include "server_process.h"

#include <QtTest>
#include <optional>
#include <sys/resource.h>
#include <thread>

using support::connectToLoopback;
using support::LoopbackServer;
using support::runWithoutDisplay;
using support::ServerProcess;

namespace {

constexpr quint16 kDefaultPagePort = 8080;

// tank-field without a window and with its page on a port of the system's choice: the port, from
// the line after the one of where players join.
std::optional<quint16> startWithPage(ServerProcess &field)
{
    if (field.port() == 0 || !field.nextEvent().startsWith("only this machine can join, at "))
        return std::nullopt;
    return support::pagePortOf(field.nextEvent());
}

// The first line of the page's answer to a GET of `path` on a new connection.
std::string firstLineOfGet(quint16 pagePort, const std::string &path)
{
    LoopbackServer::Peer viewer = connectToLoopback(pagePort);
    viewer.send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    return viewer.readLine();
}

// Until the process's count of sockets has held still for half a second: it has taken in every
// connection that came, and closed those that it refuses.
void waitForSocketsToSettle(qint64 pid)
{
    std::size_t last = 0;
    for (int still = 0, looks = 0; still < 5 && looks < 100; ++looks) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::size_t now = support::openSockets(pid_t(pid)).size();
        still = now == last ? still + 1 : 0;
        last = now;
    }
}

} // namespace

// tank-field's page port: on its default port, in a network namespace of the test's own where
// that port is free unless the test takes it, and what it holds whatever it is sent.
class PagePortTest : public QObject {
    Q_OBJECT

private slots:
    void theGameComesFirstWhenThePagesPortIsTaken_data();
    void theGameComesFirstWhenThePagesPortIsTaken();
    void whatIsSentButNeverReadCostsNoMemory_data();
    void whatIsSentButNeverReadCostsNoMemory();
    void playersKeepTheirDescriptorsWhateverThePagesPortTakes_data();
    void playersKeepTheirDescriptorsWhateverThePagesPortTakes();
};

void PagePortTest::theGameComesFirstWhenThePagesPortIsTaken_data()
{
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("said");

    QTest::newRow("free: the page is served there")
        << false << "watching at http://127.0.0.1:8080/";
    QTest::newRow("taken: the game alone, and one line on why")
        << true
        << "page not served: cannot serve the page on 127.0.0.1:8080: Address already in use";
}

void PagePortTest::theGameComesFirstWhenThePagesPortIsTaken()
{
    QFETCH(bool, taken);
    QFETCH(QString, said);

    std::optional<LoopbackServer> occupant;
    if (taken)
        occupant.emplace(kDefaultPagePort);
    ServerProcess field(TANK_FIELD_PATH, {"--no-window"}, runWithoutDisplay);
    QVERIFY(field.port() != 0);
    QVERIFY(field.nextEvent().startsWith("only this machine can join, at 127.0.0.1, "));
    QCOMPARE(field.nextEvent(), said);

    // The game is served either way.
    LoopbackServer::Peer player = connectToLoopback(field.port());
    player.send("1048.0 246.0;0.0\r\n");
    QVERIFY(field.waitForEvents(R"(line "1048.0 246.0;0.0")", 1));
}

void PagePortTest::whatIsSentButNeverReadCostsNoMemory_data()
{
    QTest::addColumn<std::string>("start");
    QTest::addColumn<std::string>("repeated");
    QTest::addColumn<std::size_t>("most");

    // Each once grew tank-field by more than it was sent.
    QTest::newRow("requests pipelined, their answers never read")
        << std::string() << std::string("GET /field.js HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
        << std::size_t(4'000'000);
    QTest::newRow("a body of 100 GB")
        << std::string("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100000000000\r\n\r\n")
        << std::string(64 * 1024, 'x') << std::size_t(64'000'000);
}

void PagePortTest::whatIsSentButNeverReadCostsNoMemory()
{
    QFETCH(std::string, start);
    QFETCH(std::string, repeated);
    QFETCH(std::size_t, most);
    // More than the page's server ever holds of one connection, whatever it may be sent.
    constexpr long kGrowthKiB = 16 * 1024;

    ServerProcess field(TANK_FIELD_PATH, {"--no-window", "--web-port", "0"}, runWithoutDisplay);
    const std::optional<quint16> pagePort = startWithPage(field);
    QVERIFY(pagePort);
    const long before = support::residentKiB(field.pid());

    // Sent for as long as the page takes it, up to far more than it holds, never read.
    LoopbackServer::Peer sender = connectToLoopback(*pagePort);
    sender.send(start);
    std::size_t sent = 0;
    QElapsedTimer quiet;
    quiet.start();
    while (sent < most && quiet.elapsed() < 1000) {
        const std::size_t taken = sender.offer(repeated);
        sent += taken;
        if (taken > 0)
            quiet.restart();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const long grown = support::residentKiB(field.pid()) - before;
    QVERIFY2(grown < kGrowthKiB,
             qPrintable(QString("%1 KiB more after %2 bytes").arg(grown).arg(sent)));

    QCOMPARE(firstLineOfGet(*pagePort, "/"), "HTTP/1.1 200 OK\r\n");
}

void PagePortTest::playersKeepTheirDescriptorsWhateverThePagesPortTakes_data()
{
    QTest::addColumn<int>("addresses");
    QTest::addColumn<bool>("viewerServed");

    QTest::newRow("from two addresses: a viewer from a third is served too") << 2 << true;
    QTest::newRow("from a hundred: the page is full, the game is not") << 100 << false;
}

void PagePortTest::playersKeepTheirDescriptorsWhateverThePagesPortTakes()
{
    QFETCH(int, addresses);
    QFETCH(bool, viewerServed);
    // Room for the page's port and tank-field's own, and for some players beside them, on a
    // machine of many cores too; far fewer than the idle connections.
    constexpr rlim_t kOpenFilesLimit = 512;
    constexpr int kIdle = int(kOpenFilesLimit) + 256;
    descriptors::raiseOpenFilesLimit();

    ServerProcess field(TANK_FIELD_PATH, {"--no-window", "--web-port", "0"}, [](QProcess &process) {
        runWithoutDisplay(process);
        process.setChildProcessModifier([] {
            const rlimit limit{kOpenFilesLimit, kOpenFilesLimit};
            setrlimit(RLIMIT_NOFILE, &limit);
        });
    });
    const std::optional<quint16> pagePort = startWithPage(field);
    QVERIFY(pagePort);

    std::vector<LoopbackServer::Peer> idle;
    for (int i = 0; i < kIdle; ++i)
        idle.push_back(
            connectToLoopback(*pagePort, "127.0.1." + std::to_string(1 + i % addresses)));
    waitForSocketsToSettle(field.pid());

    LoopbackServer::Peer player = connectToLoopback(field.port());
    player.send("1048.0 246.0;0.0\r\n");
    QVERIFY(field.waitForEvents(R"(line "1048.0 246.0;0.0")", 1));
    QCOMPARE(field.events().filter(" accept failed: ").size(), 0);

    const std::string answer = firstLineOfGet(*pagePort, "/");
    QCOMPARE(answer == "HTTP/1.1 200 OK\r\n", viewerServed);
}

QTEST_GUILESS_MAIN(PagePortTest)
#include "tst_page_port.moc"
