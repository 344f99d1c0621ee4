// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "loopback_server.h"
#include "no_display.h"
#include "process_status.h"
#include "server_process.h"

#include <QtTest>
#include <optional>
#include <thread>

using support::connectToLoopback;
using support::LoopbackServer;
using support::runWithoutDisplay;
using support::ServerProcess;

namespace {

constexpr quint16 kDefaultPagePort = 8080;

// tank-field without a window and with its page on a port of the system's choice: the port.
std::optional<quint16> startWithPage(ServerProcess &field)
{
    return field.port() != 0 ? support::pagePortOf(field.nextEvent()) : std::nullopt;
}

// The first line of the page's answer to a GET of `path` on a new connection.
std::string firstLineOfGet(quint16 pagePort, const std::string &path)
{
    LoopbackServer::Peer viewer = connectToLoopback(pagePort);
    viewer.send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    return viewer.readLine();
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

QTEST_GUILESS_MAIN(PagePortTest)
#include "tst_page_port.moc"
