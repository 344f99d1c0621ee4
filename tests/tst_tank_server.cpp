// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "process_status.h"

#include <QtNetwork>
#include <QtTest>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/socket.h>
#include <vector>

namespace {

constexpr int waitMs = 5000;

// A tank-server started by the test on an ephemeral loopback port, read line by line.
class Server {
public:
    explicit Server(const std::function<void(QProcess &)> &setUp = {})
    {
        if (setUp) {
            setUp(process);
        }
        process.start(TANK_SERVER_PATH, {"--port", "0"});
        static const QRegularExpression date(R"(^date \d{4}-\d\d-\d\d [+-]\d\d:\d\d(:\d\d)?$)");
        static const QRegularExpression listening(R"(^listening on 127\.0\.0\.1:(\d+)$)");
        // The log names its date and its program before it says where it listens.
        const QStringList start{next(), next()};
        if (!date.match(start[0]).hasMatch() || !start[1].startsWith("tank-server ") ||
            !start[1].endsWith(" started")) {
            qWarning("the log begins otherwise: %s", qPrintable(start.join('\n')));
            return;
        }
        const QRegularExpressionMatch match = listening.match(next());
        if (match.hasMatch()) {
            port = match.captured(1).toUShort();
        }
    }
    ~Server()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(waitMs);
        }
    }

    // The next line of output as printed, or a note saying why there is none.
    QString nextLine()
    {
        QDeadlineTimer deadline(waitMs);
        while (!process.canReadLine()) {
            if (process.state() == QProcess::NotRunning) {
                return "<server ended>";
            }
            if (!process.waitForReadyRead(int(deadline.remainingTime())) && deadline.hasExpired()) {
                return "<no line within 5 s>";
            }
        }
        return QString::fromLatin1(process.readLine()).chopped(1);
    }

    // The next line of output after its time stamp.
    QString next()
    {
        static const QRegularExpression stamped(R"(^\d\d:\d\d:\d\d\.\d\d\d (.*)$)");
        const QString line = nextLine();
        const QRegularExpressionMatch match = stamped.match(line);
        return match.hasMatch() ? match.captured(1) : "<no time stamp> " + line;
    }

    QProcess process;
    // 0 when the server did not say where it listens.
    quint16 port = 0;
};

// One client of the server, on loopback.
class Client {
public:
    explicit Client(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        socket.waitForConnected(waitMs);
        peer = "127.0.0.1:" + QString::number(socket.localPort());
    }

    // Returns once the kernel has taken every byte.
    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(waitMs)) {
        }
    }

    void close() { socket.disconnectFromHost(); }

    // Closes with a reset instead of an orderly close.
    void reset()
    {
        const linger noLinger{1, 0};
        setsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &noLinger,
                   sizeof noLinger);
        socket.abort();
    }

    QTcpSocket socket;
    // The client as the server names it, kept for after the close.
    QString peer;
};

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

    Server server;
    QVERIFY(server.port != 0);
    Client client(server.port);
    QCOMPARE(server.next(), client.peer + " connected");

    for (const QByteArray &bytes : writes) {
        client.send(bytes);
        // Lets each write arrive on its own rather than merged with the next.
        QTest::qWait(20);
    }
    client.close();

    QStringList printed;
    for (int i = 0; i <= events.size(); ++i) {
        printed << server.next();
    }
    QStringList expected;
    for (const QString &event : events) {
        expected << client.peer + ' ' + event;
    }
    expected << client.peer + " disconnected";
    QCOMPARE(printed, expected);
}

void TankServerTest::servesSeveralClientsAtOnce()
{
    Server server;
    QVERIFY(server.port != 0);
    Client a(server.port);
    QCOMPARE(server.next(), a.peer + " connected");
    Client b(server.port);
    QCOMPARE(server.next(), b.peer + " connected");
    Client c(server.port);
    QCOMPARE(server.next(), c.peer + " connected");

    b.send("2048.0 246.0;0.0\r\n");
    QCOMPARE(server.next(), b.peer + R"( line "2048.0 246.0;0.0")");
    a.send("1048.0 246.0;0.0\r\n");
    QCOMPARE(server.next(), a.peer + R"( line "1048.0 246.0;0.0")");
    c.send("3048.0 246.0;0.0\r\n");
    QCOMPARE(server.next(), c.peer + R"( line "3048.0 246.0;0.0")");

    // Half a line from b, then a whole one from c: each client's bytes stay its own.
    b.send("2058.0 ");
    a.close();
    QCOMPARE(server.next(), a.peer + " disconnected");
    c.send("3058.0 246.0;90.0\r\n");
    QCOMPARE(server.next(), c.peer + R"( line "3058.0 246.0;90.0")");
    b.send("246.0;90.0\r\n");
    QCOMPARE(server.next(), b.peer + R"( line "2058.0 246.0;90.0")");

    b.close();
    QCOMPARE(server.next(), b.peer + " disconnected");
    c.close();
    QCOMPARE(server.next(), c.peer + " disconnected");
}

void TankServerTest::aResetClientLeavesTheOthersServed()
{
    Server server;
    QVERIFY(server.port != 0);
    Client doomed(server.port);
    QCOMPARE(server.next(), doomed.peer + " connected");
    Client other(server.port);
    QCOMPARE(server.next(), other.peer + " connected");
    doomed.send("1048.0 246.0;0.0\r\n");
    QCOMPARE(server.next(), doomed.peer + R"( line "1048.0 246.0;0.0")");

    doomed.reset();
    QCOMPARE(server.next(), doomed.peer + " disconnected: Connection reset by peer");

    other.send("2048.0 246.0;0.0\r\n");
    QCOMPARE(server.next(), other.peer + R"( line "2048.0 246.0;0.0")");
    Client newcomer(server.port);
    QCOMPARE(server.next(), newcomer.peer + " connected");
}

void TankServerTest::anEndlessLineStallsNobodyAndKeepsMemoryFlat()
{
    Server server;
    QVERIFY(server.port != 0);
    Client flooder(server.port);
    QCOMPARE(server.next(), flooder.peer + " connected");
    Client player(server.port);
    QCOMPARE(server.next(), player.peer + " connected");

    flooder.send(QByteArray(32 * 1024 * 1024, 'x'));
    QCOMPARE(server.next(), flooder.peer + ' ' + quotedLine("cut", QString(4096, 'x')));
    player.send("1048.0 246.0;0.0\r\n");
    QCOMPARE(server.next(), player.peer + R"( line "1048.0 246.0;0.0")");
    // Printed only once the server has read all of the flood.
    flooder.send("\n1048.0 246.0;0.0\r\n");
    QCOMPARE(server.next(), flooder.peer + R"( line "1048.0 246.0;0.0")");

    const long peak = processstatus::peakResidentKiB(pid_t(server.process.processId()));
    QVERIFY2(peak > 0 && peak < 16 * 1024, qPrintable(QString("peak %1 KiB").arg(peak)));
}

void TankServerTest::runningOutOfDescriptorsOnlyDelaysNewClients()
{
    // A low descriptor limit that the server cannot raise, so that accepting fails with EMFILE
    // after a few clients.
    Server server([](QProcess &process) {
        process.setChildProcessModifier([] {
            const rlimit limit{16, 16};
            setrlimit(RLIMIT_NOFILE, &limit);
        });
    });
    QVERIFY(server.port != 0);

    std::vector<std::unique_ptr<Client>> clients;
    QString event;
    while (clients.size() < 16) {
        clients.push_back(std::make_unique<Client>(server.port));
        event = server.next();
        if (event != clients.back()->peer + " connected") {
            break;
        }
    }
    QCOMPARE(event, "accept failed: Too many open files");
    QVERIFY(clients.size() >= 2);
    Client &served = *clients.front();
    Client &waiting = *clients.back();
    // Each pause ends in another try, which fails again while no descriptor is free; a server
    // that retried at once would print a flood of these.
    int acceptFailures = 1;
    const auto nextBesidesAcceptFailures = [&server, &event, &acceptFailures] {
        while ((event = server.next()) == "accept failed: Too many open files") {
            ++acceptFailures;
        }
        return event;
    };

    served.send("1048.0 246.0;0.0\r\n");
    QCOMPARE(nextBesidesAcceptFailures(), served.peer + R"( line "1048.0 246.0;0.0")");
    served.close();
    QCOMPARE(nextBesidesAcceptFailures(), served.peer + " disconnected");
    QCOMPARE(nextBesidesAcceptFailures(), waiting.peer + " connected");
    waiting.send("2048.0 246.0;0.0\r\n");
    QCOMPARE(nextBesidesAcceptFailures(), waiting.peer + R"( line "2048.0 246.0;0.0")");
    QVERIFY2(acceptFailures < 10, qPrintable(QString("%1 accept failures").arg(acceptFailures)));
}

void TankServerTest::stampsWithTheLocalTime()
{
    // Five and a half hours east of UTC: a stamp in UTC would be off by a whole 30 minutes.
    Server server([](QProcess &process) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TZ", "XST-5:30");
        process.setProcessEnvironment(environment);
    });
    QVERIFY(server.port != 0);
    Client client(server.port);
    const QString line = server.nextLine();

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

    Server server;
    QVERIFY(server.port != 0);
    Client client(server.port);
    QCOMPARE(server.next(), client.peer + " connected");

    ::kill(pid_t(server.process.processId()), signal);
    QCOMPARE(server.next(), event);
    QVERIFY(server.process.waitForFinished(waitMs));
    QCOMPARE(server.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(server.process.exitCode(), 0);
}

void TankServerTest::raisesItsOpenFilesLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_max <= 64) {
        QSKIP("the hard limit of open files leaves nothing to raise");
    }
    Server server([](QProcess &process) {
        process.setChildProcessModifier([] {
            rlimit lowered{};
            getrlimit(RLIMIT_NOFILE, &lowered);
            lowered.rlim_cur = 64;
            setrlimit(RLIMIT_NOFILE, &lowered);
        });
    });
    QVERIFY(server.port != 0);

    QFile limits(QString("/proc/%1/limits").arg(server.process.processId()));
    QVERIFY(limits.open(QIODevice::ReadOnly));
    static const QRegularExpression openFiles(R"(^Max open files\s+(\d+)\s+(\d+)\s+files\s*$)",
                                              QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = openFiles.match(QString::fromLatin1(limits.readAll()));
    QVERIFY(match.hasMatch());
    QCOMPARE(match.captured(1), match.captured(2));
    QCOMPARE(match.captured(2).toULongLong(), quint64(limit.rlim_max));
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
