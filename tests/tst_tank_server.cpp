// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "loopback_client.h"
#include "process_status.h"
#include "server_process.h"

#include <QtNetwork>
#include <QtTest>
#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

using support::LoopbackClient;
using support::ServerProcess;

namespace {

constexpr int waitMs = 5000;

struct Finished {
    QProcess::ExitStatus status;
    int code;
    QStringList out;
    QStringList err;
};

Finished runToEnd(const QStringList &arguments)
{
    QProcess process;
    process.start(TANK_SERVER_PATH, arguments);
    process.waitForFinished(waitMs);
    const auto lines = [](const QByteArray &bytes) {
        return QString::fromLatin1(bytes).split('\n', Qt::SkipEmptyParts);
    };
    return {process.exitStatus(), process.exitCode(), lines(process.readAllStandardOutput()),
            lines(process.readAllStandardError())};
}

QString quotedLine(const char *event, const QString &text)
{
    return QString("%1 \"%2\"").arg(event, text);
}

} // namespace

class TankServerTest : public QObject {
    Q_OBJECT

private slots:
    void printsWhatAClientSends_data();
    void printsWhatAClientSends();
    void servesSeveralClientsAtOnce();
    void aResetClientLeavesTheOthersServed();
    void anEndlessLineStallsNobodyAndKeepsMemoryFlat();
    void runningOutOfDescriptorsOnlyDelaysNewClients();
    void beginsWithItsDateAndProgram();
    void stampsWithTheLocalTime();
    void stopsCleanlyOnSignal_data();
    void stopsCleanlyOnSignal();
    void raisesItsOpenFilesLimit();
    void aPortInUseIsOneClearErrorAndStatus3();
    void answersTheCommandLine_data();
    void answersTheCommandLine();
};

void TankServerTest::printsWhatAClientSends_data()
{
    QTest::addColumn<QList<QByteArray>>("writes");
    QTest::addColumn<QStringList>("events");

    const QString cap(4096, 'A');
    QTest::newRow("report") << QList<QByteArray>{"1048.0 246.0;0.0\r\n"}
                            << QStringList{R"(line "1048.0 246.0;0.0")"};
    QTest::newRow("LF alone ends a line too")
        << QList<QByteArray>{"1048.0 246.0;0.0\n"} << QStringList{R"(line "1048.0 246.0;0.0")"};
    QTest::newRow("two lines in one write")
        << QList<QByteArray>{"1048.0 246.0;0.0\r\n1058.0 246.0;90.0\r\n"}
        << QStringList{R"(line "1048.0 246.0;0.0")", R"(line "1058.0 246.0;90.0")"};
    QTest::newRow("line split across writes")
        << QList<QByteArray>{"1048.0 24", "6.0;0", ".0\r", "\n"}
        << QStringList{R"(line "1048.0 246.0;0.0")"};
    QTest::newRow("empty line") << QList<QByteArray>{"\r\n"} << QStringList{R"(line "")"};
    QTest::newRow("non-printable bytes escaped")
        << QList<QByteArray>{QByteArray("a\tb\0c\x1b\x7f\xc3\xa9\\\"\r\n", 13)}
        << QStringList{R"(line "a\tb\x00c\x1b\x7f\xc3\xa9\\\"")"};
    QTest::newRow("CR not before LF shown")
        << QList<QByteArray>{"1\r2\r\r\n"} << QStringList{R"(line "1\r2\r")"};
    QTest::newRow("line at the cap")
        << QList<QByteArray>{cap.toLatin1() + "\r\n"} << QStringList{quotedLine("line", cap)};
    QTest::newRow("line over the cap cut, next one whole")
        << QList<QByteArray>{QByteArray(5000, 'A') + "\r\n1048.0 246.0;0.0\r\n"}
        << QStringList{quotedLine("cut", cap), R"(line "1048.0 246.0;0.0")"};
    QTest::newRow("cap passed across writes")
        << QList<QByteArray>{QByteArray(3000, 'A'), QByteArray(3000, 'B') + "\r\n", "next\r\n"}
        << QStringList{quotedLine("cut", QString(3000, 'A') + QString(1096, 'B')),
                       R"(line "next")"};
    QTest::newRow("unended line at close")
        << QList<QByteArray>{"1048.0 246.0;0.0\r\n1058.0 2"}
        << QStringList{R"(line "1048.0 246.0;0.0")", R"(partial "1058.0 2")"};
}

void TankServerTest::printsWhatAClientSends()
{
    QFETCH(QList<QByteArray>, writes);
    QFETCH(QStringList, events);

    ServerProcess server(TANK_SERVER_PATH);
    QVERIFY(server.port() != 0);
    LoopbackClient client(server.port());
    QCOMPARE(server.nextEvent(), client.peer + " connected");

    for (const QByteArray &bytes : writes) {
        client.socket.send(bytes.toStdString());
        // Lets each write arrive on its own rather than merged with the next.
        QTest::qWait(20);
    }
    client.socket.close();

    QStringList printed;
    for (int i = 0; i <= events.size(); ++i)
        printed << server.nextEvent();
    QStringList expected;
    for (const QString &event : events)
        expected << client.peer + ' ' + event;
    expected << client.peer + " disconnected";
    QCOMPARE(printed, expected);
}

void TankServerTest::servesSeveralClientsAtOnce()
{
    ServerProcess server(TANK_SERVER_PATH);
    QVERIFY(server.port() != 0);
    LoopbackClient a(server.port());
    QCOMPARE(server.nextEvent(), a.peer + " connected");
    LoopbackClient b(server.port());
    QCOMPARE(server.nextEvent(), b.peer + " connected");
    LoopbackClient c(server.port());
    QCOMPARE(server.nextEvent(), c.peer + " connected");

    b.socket.send("2048.0 246.0;0.0\r\n");
    QCOMPARE(server.nextEvent(), b.peer + R"( line "2048.0 246.0;0.0")");
    a.socket.send("1048.0 246.0;0.0\r\n");
    QCOMPARE(server.nextEvent(), a.peer + R"( line "1048.0 246.0;0.0")");
    c.socket.send("3048.0 246.0;0.0\r\n");
    QCOMPARE(server.nextEvent(), c.peer + R"( line "3048.0 246.0;0.0")");

    // Half a line from b, then a whole one from c: each client's bytes stay its own.
    b.socket.send("2058.0 ");
    a.socket.close();
    QCOMPARE(server.nextEvent(), a.peer + " disconnected");
    c.socket.send("3058.0 246.0;90.0\r\n");
    QCOMPARE(server.nextEvent(), c.peer + R"( line "3058.0 246.0;90.0")");
    b.socket.send("246.0;90.0\r\n");
    QCOMPARE(server.nextEvent(), b.peer + R"( line "2058.0 246.0;90.0")");

    b.socket.close();
    QCOMPARE(server.nextEvent(), b.peer + " disconnected");
    c.socket.close();
    QCOMPARE(server.nextEvent(), c.peer + " disconnected");
}

void TankServerTest::aResetClientLeavesTheOthersServed()
{
    ServerProcess server(TANK_SERVER_PATH);
    QVERIFY(server.port() != 0);
    LoopbackClient doomed(server.port());
    QCOMPARE(server.nextEvent(), doomed.peer + " connected");
    LoopbackClient other(server.port());
    QCOMPARE(server.nextEvent(), other.peer + " connected");
    doomed.socket.send("1048.0 246.0;0.0\r\n");
    QCOMPARE(server.nextEvent(), doomed.peer + R"( line "1048.0 246.0;0.0")");

    doomed.socket.reset();
    QCOMPARE(server.nextEvent(), doomed.peer + " disconnected: Connection reset by peer");

    other.socket.send("2048.0 246.0;0.0\r\n");
    QCOMPARE(server.nextEvent(), other.peer + R"( line "2048.0 246.0;0.0")");
    LoopbackClient newcomer(server.port());
    QCOMPARE(server.nextEvent(), newcomer.peer + " connected");
}

void TankServerTest::anEndlessLineStallsNobodyAndKeepsMemoryFlat()
{
    ServerProcess server(TANK_SERVER_PATH);
    QVERIFY(server.port() != 0);
    LoopbackClient flooder(server.port());
    QCOMPARE(server.nextEvent(), flooder.peer + " connected");
    LoopbackClient player(server.port());
    QCOMPARE(server.nextEvent(), player.peer + " connected");

    flooder.socket.send(std::string(32 * 1024 * 1024, 'x'));
    QCOMPARE(server.nextEvent(), flooder.peer + ' ' + quotedLine("cut", QString(4096, 'x')));
    player.socket.send("1048.0 246.0;0.0\r\n");
    QCOMPARE(server.nextEvent(), player.peer + R"( line "1048.0 246.0;0.0")");
    // Printed only once the server has read all of the flood.
    flooder.socket.send("\n1048.0 246.0;0.0\r\n");
    QCOMPARE(server.nextEvent(), flooder.peer + R"( line "1048.0 246.0;0.0")");

    const long peak = support::peakResidentKiB(pid_t(server.pid()));
    QVERIFY2(peak > 0 && peak < 16 * 1024, qPrintable(QString("peak %1 KiB").arg(peak)));
}

void TankServerTest::runningOutOfDescriptorsOnlyDelaysNewClients()
{
    // A low descriptor limit that the server cannot raise, so that accepting fails with EMFILE
    // after a few clients.
    ServerProcess server(TANK_SERVER_PATH, {}, [](QProcess &process) {
        process.setChildProcessModifier([] {
            const rlimit limit{16, 16};
            setrlimit(RLIMIT_NOFILE, &limit);
        });
    });
    QVERIFY(server.port() != 0);

    std::vector<std::unique_ptr<LoopbackClient>> clients;
    QString event;
    while (clients.size() < 16) {
        clients.push_back(std::make_unique<LoopbackClient>(server.port()));
        event = server.nextEvent();
        if (event != clients.back()->peer + " connected")
            break;
    }
    QCOMPARE(event, "accept failed: Too many open files");
    QVERIFY(clients.size() >= 2);
    LoopbackClient &served = *clients.front();
    LoopbackClient &waiting = *clients.back();
    // Each pause ends in another try, which fails again while no descriptor is free; a server
    // that retried at once would print a flood of these.
    int acceptFailures = 1;
    const auto nextBesidesAcceptFailures = [&server, &event, &acceptFailures] {
        while ((event = server.nextEvent()) == "accept failed: Too many open files")
            ++acceptFailures;
        return event;
    };

    served.socket.send("1048.0 246.0;0.0\r\n");
    QCOMPARE(nextBesidesAcceptFailures(), served.peer + R"( line "1048.0 246.0;0.0")");
    served.socket.close();
    QCOMPARE(nextBesidesAcceptFailures(), served.peer + " disconnected");
    QCOMPARE(nextBesidesAcceptFailures(), waiting.peer + " connected");
    waiting.socket.send("2048.0 246.0;0.0\r\n");
    QCOMPARE(nextBesidesAcceptFailures(), waiting.peer + R"( line "2048.0 246.0;0.0")");
    QVERIFY2(acceptFailures < 10, qPrintable(QString("%1 accept failures").arg(acceptFailures)));
}

void TankServerTest::beginsWithItsDateAndProgram()
{
    ServerProcess server(TANK_SERVER_PATH);
    QVERIFY(server.port() != 0);
    // The log names its date and its program before it says where it listens.
    static const QRegularExpression date(R"(^date \d{4}-\d\d-\d\d [+-]\d\d:\d\d(:\d\d)?$)");
    const QStringList start = server.events().mid(0, 3);
    QVERIFY2(start.size() == 3, qPrintable(start.join('\n')));
    QVERIFY2(date.match(start[0]).hasMatch(), qPrintable(start.join('\n')));
    QVERIFY2(start[1].startsWith("tank-server ") && start[1].endsWith(" started"),
             qPrintable(start.join('\n')));
    QVERIFY2(start[2].startsWith("listening on 127.0.0.1:"), qPrintable(start.join('\n')));
}

void TankServerTest::stampsWithTheLocalTime()
{
    // Five and a half hours east of UTC: a stamp in UTC would be off by a whole 30 minutes.
    ServerProcess server(TANK_SERVER_PATH, {}, [](QProcess &process) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TZ", "XST-5:30");
        process.setProcessEnvironment(environment);
    });
    QVERIFY(server.port() != 0);
    LoopbackClient client(server.port());
    QVERIFY(server.waitForEvents("connected", 1));
    const QString line = server.lines().constLast();

    const QTime stamp = QTime::fromString(line.left(12), "hh:mm:ss.zzz");
    QVERIFY2(stamp.isValid(), qPrintable(line));
    const QTime expected = QDateTime::currentDateTimeUtc().addSecs(5 * 3600 + 30 * 60).time();
    const int apartMs = qAbs(stamp.msecsTo(expected));
    QVERIFY2(qMin(apartMs, 86'400'000 - apartMs) < 2000, qPrintable(line));
}

void TankServerTest::stopsCleanlyOnSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("event");

    QTest::newRow("Ctrl-C") << SIGINT << "stopped by SIGINT";
    QTest::newRow("SIGTERM") << SIGTERM << "stopped by SIGTERM";
}

void TankServerTest::stopsCleanlyOnSignal()
{
    QFETCH(int, signal);
    QFETCH(QString, event);

    ServerProcess server(TANK_SERVER_PATH);
    QVERIFY(server.port() != 0);
    LoopbackClient client(server.port());
    QCOMPARE(server.nextEvent(), client.peer + " connected");

    ::kill(pid_t(server.pid()), signal);
    QCOMPARE(server.nextEvent(), event);
    QVERIFY(server.process().waitForFinished(waitMs));
    QCOMPARE(server.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(server.process().exitCode(), 0);
}

void TankServerTest::raisesItsOpenFilesLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_max <= 64)
        QSKIP("the hard limit of open files leaves nothing to raise");
    ServerProcess server(TANK_SERVER_PATH, {}, [](QProcess &process) {
        process.setChildProcessModifier([] {
            rlimit lowered{};
            getrlimit(RLIMIT_NOFILE, &lowered);
            lowered.rlim_cur = 64;
            setrlimit(RLIMIT_NOFILE, &lowered);
        });
    });
    QVERIFY(server.port() != 0);

    const std::optional<support::OpenFilesLimit> raised =
        support::openFilesLimit(pid_t(server.pid()));
    QVERIFY(raised);
    QCOMPARE(raised->soft, raised->hard);
    QCOMPARE(raised->hard, quint64(limit.rlim_max));
}

void TankServerTest::aPortInUseIsOneClearErrorAndStatus3()
{
    QTcpServer occupant;
    QVERIFY(occupant.listen(QHostAddress::LocalHost, 0));
    const QString port = QString::number(occupant.serverPort());

    const Finished finished = runToEnd({"--port", port});

    QCOMPARE(finished.status, QProcess::NormalExit);
    QCOMPARE(finished.code, 3);
    QCOMPARE(finished.out, QStringList());
    QCOMPARE(finished.err, QStringList{"tank-server: cannot listen on 127.0.0.1:" + port +
                                       ": Address already in use"});
}

void TankServerTest::answersTheCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("out");
    QTest::addColumn<QStringList>("err");

    const QString usage = "Usage: tank-server [--address A] [--port N] [--help]";
    QTest::newRow("help") << QStringList{"--help"} << 0 << QStringList{usage} << QStringList();
    QTest::newRow("bad option") << QStringList{"--prot", "1234"} << 2 << QStringList()
                                << QStringList{"tank-server: unknown argument '--prot'", usage};
}

void TankServerTest::answersTheCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QStringList, out);
    QFETCH(QStringList, err);

    const Finished finished = runToEnd(arguments);

    QCOMPARE(finished.status, QProcess::NormalExit);
    QCOMPARE(finished.code, code);
    // Help goes on past its usage line; only that line is pinned here.
    QCOMPARE(finished.out.mid(0, 1), out);
    QCOMPARE(finished.err, err);
}

QTEST_GUILESS_MAIN(TankServerTest)
#include "tst_tank_server.moc"
