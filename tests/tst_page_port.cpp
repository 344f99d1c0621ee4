// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "loopback_server.h"
#include "no_display.h"
#include "server_process.h"

#include <QtTest>
#include <optional>

using support::connectToLoopback;
using support::LoopbackServer;
using support::runWithoutDisplay;
using support::ServerProcess;

namespace {

constexpr quint16 kDefaultPagePort = 8080;

} // namespace

// tank-field's page on its default port, in a network namespace of the test's own where that port
// is free unless the test takes it.
class PagePortTest : public QObject {
    Q_OBJECT

private slots:
    void theGameComesFirstWhenThePagesPortIsTaken_data();
    void theGameComesFirstWhenThePagesPortIsTaken();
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

QTEST_GUILESS_MAIN(PagePortTest)
#include "tst_page_port.moc"
