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
    QTest::addColumn<bool>("portHeld");
    QTest::addColumn<int>("status");

    QTest::newRow("port free: the command runs") << false << 3;
    QTest::newRow("port held: skipped") << true << 77;
}

void OwnNetworkTest::fallsBackToThisMachinesLoopbackWhereNoNamespaceCanBeMade()
{
    QFETCH(bool, portHeld);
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
        occupant.emplace(1234);
    } catch (const std::exception &taken) {
        if (!portHeld)
            QSKIP(taken.what());
    }
    if (!portHeld)
        occupant.reset();

    QProcess wrapper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", standIns.path() + ":" + environment.value("PATH"));
    wrapper.setProcessEnvironment(environment);
    wrapper.start(OWN_NETWORK_PATH, {"sh", "-c", "exit 3"});
    QVERIFY(wrapper.waitForFinished(10000));
    QCOMPARE(wrapper.exitCode(), status);
    const QByteArray said = wrapper.readAllStandardError();
    QCOMPARE(said.startsWith("SKIPPED sh: "), portHeld);
    QCOMPARE(said.count('\n'), portHeld ? 1 : 0);
}

QTEST_GUILESS_MAIN(OwnNetworkTest)
#include "tst_own_network.moc"
