// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "loopback_server.h"

#include <QProcess>
#include <QtTest>
#include <optional>

using support::LoopbackServer;

// The tests that need the game's port run in a network namespace of their own, so that a game
// server on this machine does not get in their way.
class OwnNetworkTest : public QObject {
    Q_OBJECT

private slots:
    void realWindowTestPassesWhileThisMachineHoldsTheGamePort();
    void fallsBackToThisMachinesLoopbackWhereNoNamespaceCanBeMade_data();
    void fallsBackToThisMachinesLoopbackWhereNoNamespaceCanBeMade();
};

void OwnNetworkTest::realWindowTestPassesWhileThisMachineHoldsTheGamePort()
{
    if (QProcess::execute(OWN_NETWORK_PATH, {"--check"}) != 0)
        QSKIP("this system makes no network namespace, so the tests share its port 1234");

    std::optional<LoopbackServer> occupant;
    try {
        occupant.emplace(1234);
    } catch (const std::exception &) {
        // Another program holds the port already: the very case under test.
    }

    QProcess test;
    test.setProcessChannelMode(QProcess::ForwardedChannels);
    test.start(OWN_NETWORK_PATH, {TST_REAL_WINDOW_PATH});
    QVERIFY(test.waitForFinished(240000));
    QCOMPARE(test.exitStatus(), QProcess::NormalExit);
    QCOMPARE(test.exitCode(), 0);
}

void OwnNetworkTest::fallsBackToThisMachinesLoopbackWhereNoNamespaceCanBeMade_data()
{
    QTest::addColumn<QStringList>("options");
    // Held by the test, and given to the wrapper in place of "PORT": 0 for none, -1 for one of
    // the system's choice.
    QTest::addColumn<int>("heldPort");
    QTest::addColumn<int>("status");

    QTest::newRow("game port free: the command runs") << QStringList() << 0 << 3;
    QTest::newRow("game port held: skipped") << QStringList() << 1234 << 77;
    QTest::newRow("a port of its own held: skipped") << QStringList{"--port", "PORT"} << -1 << 77;
    QTest::newRow("the game port held, not its own: runs")
        << QStringList{"--port", "1"} << 1234 << 3;
    QTest::newRow("only in a namespace: skipped") << QStringList{"--only"} << 0 << 77;
}

void OwnNetworkTest::fallsBackToThisMachinesLoopbackWhereNoNamespaceCanBeMade()
{
    QFETCH(QStringList, options);
    QFETCH(int, heldPort);
    QFETCH(int, status);

    // A system that refuses namespaces, as some distributions do for ordinary users.
    QTemporaryDir standIns;
    QFile refusal(standIns.filePath("unshare"));
    QVERIFY(refusal.open(QIODevice::WriteOnly));
    refusal.write("#!/bin/sh\nexit 1\n");
    refusal.close();
    refusal.setPermissions(refusal.permissions() | QFile::ExeOwner);

    std::optional<LoopbackServer> occupant;
    try {
        if (heldPort != 0)
            occupant.emplace(std::uint16_t(std::max(heldPort, 0)));
        else if (options.isEmpty())
            LoopbackServer freeGamePort(1234);
    } catch (const std::exception &taken) {
        QSKIP(taken.what());
    }
    options.replaceInStrings("PORT", occupant ? QString::number(occupant->port()) : QString());

    QProcess wrapper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", standIns.path() + ":" + environment.value("PATH"));
    wrapper.setProcessEnvironment(environment);
    wrapper.start(OWN_NETWORK_PATH, options + QStringList{"sh", "-c", "exit 3"});
    QVERIFY(wrapper.waitForFinished(10000));
    QCOMPARE(wrapper.exitCode(), status);
    const QByteArray said = wrapper.readAllStandardError();
    QCOMPARE(said.startsWith("SKIPPED sh: "), status == 77);
    QCOMPARE(said.count('\n'), status == 77 ? 1 : 0);
}

QTEST_GUILESS_MAIN(OwnNetworkTest)
#include "tst_own_network.moc"
