// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "descriptors/fd.h"
#include "loopback_client.h"
#include "process_status.h"
#include "ready_events.h"
#include "server_process.h"

#include <QtNetwork>
#include <QtTest>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

using support::LoopbackClient;
using support::ServerProcess;

namespace {

// Milliseconds that each wait allows: for a server run to exit, and for the server's sockets to
// settle back to an earlier set.
constexpr int waitMs = 5000;

// How one server run that was left to exit by itself ended: its exit status and code, and the
// non-empty lines it printed on standard output and on standard error.
struct Finished {
    QProcess::ExitStatus status;
    int code;
    QStringList out;
    QStringList err;
};

// Starts the server with the given arguments and waits up to waitMs for it to exit, then splits
// both streams into lines; used for runs that end without any client, such as the command line
// checks and a port already taken.
Finished runToEnd(const QStringList &arguments)
{
    QProcess process;
    process.start(TANK_SERVER_PATH, arguments);
    process.waitForFinished(waitMs);
    // Splitting on '\n' and skipping empty parts drops the final newline, so "a\nb\n" gives two
    // lines and an empty stream gives an empty list, which compares equal to QStringList().
    const auto lines = [](const QByteArray &bytes) {
        return QString::fromLatin1(bytes).split('\n', Qt::SkipEmptyParts);
    };
    return {process.exitStatus(), process.exitCode(), lines(process.readAllStandardOutput()),
            lines(process.readAllStandardError())};
}

// Builds the event text for a quoted payload, e.g. quotedLine("cut", "AB") gives `cut "AB"`; used
// where the payload is too long to spell out in a raw string.
QString quotedLine(const char *event, const QString &text)
{
    return QString("%1 \"%2\"").arg(event, text);
}

// What a pipe holds now and brings within `quiet` of each read.
QByteArray readWhileComing(int fd, std::chrono::milliseconds quiet)
{
    QByteArray read;
    char chunk[64 * 1024];
    // Each round waits up to `quiet` for the descriptor to become readable; a quiet spell, end of
    // file (read gives 0) or a read error ends the loop, so the result is whatever arrived before
    // the pipe fell silent.
    while (support::readyEvents(fd, POLLIN, quiet) != 0) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0)
            break;
        read.append(chunk, got);
    }
    return read;
}

// The server's sockets are these again: it has read every other connection to its end.
bool waitForSockets(pid_t pid, const std::vector<int> &sockets)
{
    // Polls every 10 ms, and qWait keeps the test's event loop running meanwhile; vector equality
    // also needs the same order, so the baseline must come from the same openSockets call on the
    // same process.
    QElapsedTimer waited;
    waited.start();
    while (support::openSockets(pid) != sockets) {
        if (waited.elapsed() > waitMs)
            return false;
        QTest::qWait(10);
    }
    return true;
}

} // namespace

// Each slot starts its own server process and drives it only from outside, through loopback
// clients, pipes, signals, environment and resource limits, then checks what it prints and how it
// exits.
class TankServerTest : public QObject {
    Q_OBJECT

private slots:
    void printsWhatAClientSends_data();
    void printsWhatAClientSends();
    void servesSeveralClientsAtOnce();
    void aResetClientLeavesTheOthersServed();
    void anEndlessLineStallsNobodyAndKeepsMemoryFlat();
    void runningOutOfDescriptorsRefusesNewClientsAndServesTheRest();
    void beginsWithItsDateAndProgram();
    void stampsWithTheLocalTime();
    void stopsCleanlyOnSignal_data();
    void stopsCleanlyOnSignal();
    void tellsDroppedLinesWhileTheConnectionStaysAndBeforeItsLastLine_data();
    void tellsDroppedLinesWhileTheConnectionStaysAndBeforeItsLastLine();
    void foldsRepeatedRefusalsIntoALineASecond();
    void aStalledOutputNeitherStopsServingNorBreaksALine();
    void anOutputThatFailsIsToldOnceAndEndsInStatus1_data();
    void anOutputThatFailsIsToldOnceAndEndsInStatus1();
    void raisesItsOpenFilesLimit();
    void aPortInUseIsOneClearErrorAndStatus3();
    void answersTheCommandLine_data();
    void answersTheCommandLine();
};

// Each row gives the chunks one client sends and the events expected after its peer name, in
// order; the disconnect that ends every run is added by the test itself.
void TankServerTest::printsWhatAClientSends_data()
{
    QTest::addColumn<QList<QByteArray>>("writes");
    QTest::addColumn<QStringList>("events");

    // 4096 bytes is the longest line printed whole; any longer line becomes a single "cut" event
    // holding only its first 4096 bytes.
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
    // The explicit length of 13 keeps the embedded NUL, which would otherwise end the literal; the
    // expected text shows tab as \t, other control bytes and bytes above 0x7e as \xNN, and
    // backslash and quote escaped with a backslash.
    QTest::newRow("non-printable bytes escaped")
        << QList<QByteArray>{QByteArray("a\tb\0c\x1b\x7f\xc3\xa9\\\"\r\n", 13)}
        << QStringList{R"(line "a\tb\x00c\x1b\x7f\xc3\xa9\\\"")"};
    // Only a CR directly before the LF belongs to the line end, so "1\r2\r\r\n" keeps "1\r2\r" as
    // content, with each of those CRs shown as \r.
    QTest::newRow("CR not before LF shown")
        << QList<QByteArray>{"1\r2\r\r\n"} << QStringList{R"(line "1\r2\r")"};
    QTest::newRow("line at the cap")
        << QList<QByteArray>{cap.toLatin1() + "\r\n"} << QStringList{quotedLine("line", cap)};
    // 5000 A's print as a cut of their first 4096; the other 904, up to the CRLF, are never
    // printed, and the line after them comes through whole.
    QTest::newRow("line over the cap cut, next one whole")
        << QList<QByteArray>{QByteArray(5000, 'A') + "\r\n1048.0 246.0;0.0\r\n"}
        << QStringList{quotedLine("cut", cap), R"(line "1048.0 246.0;0.0")"};
    // The cap counts across writes: 3000 A's plus the first 1096 B's make exactly 4096, and the
    // remaining 1904 B's are not printed.
    QTest::newRow("cap passed across writes")
        << QList<QByteArray>{QByteArray(3000, 'A'), QByteArray(3000, 'B') + "\r\n", "next\r\n"}
        << QStringList{quotedLine("cut", QString(3000, 'A') + QString(1096, 'B')),
                       R"(line "next")"};
    // 16 KiB in the log, had they all been kept.
    QTest::newRow("bytes that the log writes \\xNN cut at its cap")
        << QList<QByteArray>{QByteArray(4000, '\xff') + "\r\n"}
        << QStringList{quotedLine("cut", QString(R"(\xff)").repeated(1024))};
    // A trailing fragment without a line end is printed as "partial" when the client closes, just
    // before its disconnect.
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
    // Waiting for the connect event before sending keeps the server's events in the order this
    // test expects.
    QCOMPARE(server.nextEvent(), client.peer + " connected");

    for (const QByteArray &bytes : writes) {
        client.socket.send(bytes.toStdString());
        // Lets each write arrive on its own rather than merged with the next.
        QTest::qWait(20);
    }
    // Closing is what makes the server print any unended fragment and then the disconnect.
    client.socket.close();

    QStringList printed;
    // Reads one event more than the row lists (`<=`), since the last event is always the
    // disconnect.
    for (int i = 0; i <= events.size(); ++i)
        printed << server.nextEvent();
    QStringList expected;
    for (const QString &event : events)
        expected << client.peer + ' ' + event;
    expected << client.peer + " disconnected";
    QCOMPARE(printed, expected);
}

// Lines are sent in an order other than the order of connection, so the test checks that each line
// is printed as it arrives rather than client by client in turn.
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
    // A disconnect between b's two halves checks that the server goes on serving other sockets
    // while b's line is still unfinished.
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

    // The server is expected to report this reset with the system's error text after
    // "disconnected:", unlike the plain "disconnected" of a normal close.
    doomed.socket.reset();
    QCOMPARE(server.nextEvent(), doomed.peer + " disconnected: Connection reset by peer");

    other.socket.send("2048.0 246.0;0.0\r\n");
    QCOMPARE(server.nextEvent(), other.peer + R"( line "2048.0 246.0;0.0")");
    // A new client accepted after the reset shows the listener is still working.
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

    // 32 MiB without any line end; only one cut event of the first 4096 bytes is expected, and it
    // comes before the line has ended.
    flooder.socket.send(std::string(32 * 1024 * 1024, 'x'));
    QCOMPARE(server.nextEvent(), flooder.peer + ' ' + quotedLine("cut", QString(4096, 'x')));
    // The player's line is printed while the flood is still being read, so one flooding client
    // holds up nobody else.
    player.socket.send("1048.0 246.0;0.0\r\n");
    QCOMPARE(server.nextEvent(), player.peer + R"( line "1048.0 246.0;0.0")");
    // Printed only once the server has read all of the flood.
    flooder.socket.send("\n1048.0 246.0;0.0\r\n");
    QCOMPARE(server.nextEvent(), flooder.peer + R"( line "1048.0 246.0;0.0")");

    // A peak resident size under 16 MiB (16 * 1024 KiB), half the flood, shows the server did not
    // keep the flood in memory.
    const long peak = support::peakResidentKiB(pid_t(server.pid()));
    QVERIFY2(peak > 0 && peak < 16 * 1024, qPrintable(QString("peak %1 KiB").arg(peak)));
}

void TankServerTest::runningOutOfDescriptorsRefusesNewClientsAndServesTheRest()
{
    // A low descriptor limit that the server cannot raise, so that a few clients take every
    // descriptor that it lets clients have, before any other limit.
    ServerProcess server(TANK_SERVER_PATH, {"--max-per-address", "64"}, [](QProcess &process) {
        // The modifier runs in the child after fork and before exec, so the limit of 64 open
        // files, with the hard limit equal to the soft one, applies to the server alone.
        process.setChildProcessModifier([] {
            const rlimit limit{64, 64};
            setrlimit(RLIMIT_NOFILE, &limit);
        });
    });
    QVERIFY(server.port() != 0);

    std::vector<std::unique_ptr<LoopbackClient>> clients;
    QString event;
    // Connects new clients until the server prints something other than the newest client's
    // connect, with 64 tries at most; every client stays open, so descriptors pile up.
    while (clients.size() < 64) {
        clients.push_back(std::make_unique<LoopbackClient>(server.port()));
        event = server.nextEvent();
        if (event != clients.back()->peer + " connected")
            break;
    }
    // The client that broke the loop must be the one refused for want of descriptors, and at least
    // one client before it must have been served.
    QCOMPARE(event, clients.back()->peer + " refused: out of descriptors");
    QVERIFY(clients.size() >= 2);
    LoopbackClient &served = *clients.front();
    LoopbackClient &refused = *clients.back();
    // The server closes a refused connection, so the client sees end of stream.
    QVERIFY(refused.socket.seesEndOfStream());

    served.socket.send("1048.0 246.0;0.0\r\n");
    QCOMPARE(server.nextEvent(), served.peer + R"( line "1048.0 246.0;0.0")");
    served.socket.close();
    QCOMPARE(server.nextEvent(), served.peer + " disconnected");
    // The disconnect frees a descriptor, so a new client is accepted and served again.
    LoopbackClient newcomer(server.port());
    QCOMPARE(server.nextEvent(), newcomer.peer + " connected");
    newcomer.socket.send("2048.0 246.0;0.0\r\n");
    QCOMPARE(server.nextEvent(), newcomer.peer + R"( line "2048.0 246.0;0.0")");
}

void TankServerTest::beginsWithItsDateAndProgram()
{
    ServerProcess server(TANK_SERVER_PATH);
    QVERIFY(server.port() != 0);
    // The log names its date and its program before it says where it listens.
    static const QRegularExpression date(R"(^date \d{4}-\d\d-\d\d [+-]\d\d:\d\d(:\d\d)?$)");
    // Takes the first three events in order; the date line is the date followed by the UTC offset
    // as hours and minutes, with optional seconds.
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
        // In a POSIX TZ value a negative offset means east of UTC, so "XST-5:30" gives local time
        // UTC+5:30.
        environment.insert("TZ", "XST-5:30");
        process.setProcessEnvironment(environment);
    });
    QVERIFY(server.port() != 0);
    LoopbackClient client(server.port());
    // Waits for one "connected" event, then takes the last raw line, which still starts with its
    // time stamp.
    QVERIFY(server.waitForEvents("connected", 1));
    const QString line = server.lines().constLast();

    // The first 12 characters are the stamp, as hh:mm:ss.zzz.
    const QTime stamp = QTime::fromString(line.left(12), "hh:mm:ss.zzz");
    QVERIFY2(stamp.isValid(), qPrintable(line));
    const QTime expected = QDateTime::currentDateTimeUtc().addSecs(5 * 3600 + 30 * 60).time();
    const int apartMs = qAbs(stamp.msecsTo(expected));
    // The gap is measured both ways round midnight: 23:59:59.500 against 00:00:00.500 is
    // 86,399,000 ms one way and 1000 ms the other, so a run across midnight still passes within 2
    // s.
    QVERIFY2(qMin(apartMs, 86'400'000 - apartMs) < 2000, qPrintable(line));
}

void TankServerTest::stopsCleanlyOnSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("event");

    QTest::newRow("Ctrl-C") << SIGINT << "stopped by SIGINT";
    QTest::newRow("SIGTERM") << SIGTERM << "stopped by SIGTERM";
    QTest::newRow("SIGHUP: the terminal closed") << SIGHUP << "stopped by SIGHUP";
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
    // The signal comes while a client is still connected; the server must print its stop event,
    // then exit normally with status 0.
    QCOMPARE(server.nextEvent(), event);
    QVERIFY(server.process().waitForFinished(waitMs));
    QCOMPARE(server.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(server.process().exitCode(), 0);
}

void TankServerTest::tellsDroppedLinesWhileTheConnectionStaysAndBeforeItsLastLine_data()
{
    QTest::addColumn<bool>("stopAtOnce");

    QTest::newRow("a second later, while it stays") << false;
    QTest::newRow("before the last line, at a stop within the second") << true;
}

void TankServerTest::tellsDroppedLinesWhileTheConnectionStaysAndBeforeItsLastLine()
{
    QFETCH(bool, stopAtOnce);

    ServerProcess server(TANK_SERVER_PATH);
    QVERIFY(server.port() != 0);
    LoopbackClient client(server.port());
    QCOMPARE(server.nextEvent(), client.peer + " connected");
    // Sixty at once, and then nothing: the budget takes the first twenty.
    std::string lines;
    for (int i = 0; i < 60; ++i)
        lines += "1048.0 246.0;0.0\r\n";
    client.socket.send(lines);
    // Exactly twenty lines are printed before the notice; 40 is the 60 sent minus those 20.
    for (int i = 0; i < 20; ++i)
        QCOMPARE(server.nextEvent(), client.peer + R"( line "1048.0 246.0;0.0")");
    // With stopAtOnce the SIGTERM arrives within the second, so the drop notice must come out
    // before the stop event; otherwise the notice comes by itself while the connection stays open.
    if (stopAtOnce)
        ::kill(pid_t(server.pid()), SIGTERM);
    QCOMPARE(server.nextEvent(), client.peer + " dropped 40 lines, over its budget");
    if (!stopAtOnce)
        ::kill(pid_t(server.pid()), SIGTERM);
    QCOMPARE(server.nextEvent(), "stopped by SIGTERM");
}

void TankServerTest::foldsRepeatedRefusalsIntoALineASecond()
{
    // A limit of one per address, so every knocker is refused while the player stays connected.
    ServerProcess server(TANK_SERVER_PATH, {"--max-per-address", "1"});
    QVERIFY(server.port() != 0);
    LoopbackClient player(server.port());
    QCOMPARE(server.nextEvent(), player.peer + " connected");
    // Connecting and closing in a loop from one address.
    const QString reason = "refused: 1 connections from its address already (--max-per-address)";
    std::vector<QString> peers;
    QElapsedTimer knocking;
    knocking.start();
    // Each knocker is destroyed at the end of its round, and each must first see end of stream
    // from the refusal.
    for (int i = 0; i < 200; ++i) {
        LoopbackClient knocker(server.port());
        QVERIFY(knocker.socket.seesEndOfStream());
        peers.push_back(knocker.peer);
    }
    // Only the first refusal is printed with its own peer; the other 199 are folded into count
    // lines.
    QCOMPARE(server.nextEvent(), peers.front() + ' ' + reason);
    // The rest in lines of their own address, one a second at most, the last at the stop.
    ::kill(pid_t(server.pid()), SIGTERM);
    // Folded lines name the address without a port, and the count takes "connection" or
    // "connections".
    static const QRegularExpression more(
        R"(^127\.0\.0\.1 refused (\d+) more connections?: 1 connections from its address already \(--max-per-address\)$)");
    int counted = 0;
    int told = 0;
    for (QString event = server.nextEvent(); event != "stopped by SIGTERM";
         event = server.nextEvent()) {
        const QRegularExpressionMatch match = more.match(event);
        QVERIFY2(match.hasMatch(), qPrintable(event));
        counted += match.captured(1).toInt();
        ++told;
    }
    // 199 is the 200 knockers minus the one refusal printed by itself.
    QCOMPARE(counted, 199);
    // At most one folded line per elapsed second since knocking began, plus two: e.g. 800 ms gives
    // 0 + 2, room for one line within the second and the last one at the stop.
    QVERIFY2(told <= knocking.elapsed() / 1000 + 2, qPrintable(server.events().join('\n')));
}

void TankServerTest::aStalledOutputNeitherStopsServingNorBreaksALine()
{
    // Standard output is a pipe that the test reads only at the start and at the end.
    int ends[2];
    // O_CLOEXEC keeps both ends out of the server after exec; only the copy that dup2 puts on
    // descriptor 1 survives, since dup2 does not carry close-on-exec to the new descriptor.
    QVERIFY(::pipe2(ends, O_CLOEXEC) == 0);
    descriptors::Fd readEnd(ends[0]);
    descriptors::Fd writeEnd(ends[1]);
    QProcess process;
    // Standard error goes straight to the test's own, so only the log passes through the pipe.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setChildProcessModifier([fd = writeEnd.get()] { ::dup2(fd, STDOUT_FILENO); });
    // Port 0 lets the server pick a free port, which is read back from its listening line; 100 per
    // address lets all 60 loopback clients in.
    process.start(TANK_SERVER_PATH, {"--port", "0", "--max-per-address", "100"});
    QVERIFY(process.waitForStarted());
    // With the test's write end closed, the server is the pipe's only writer, so read reports end
    // of file once the server exits; the reader thread below relies on that to finish.
    writeEnd.close();
    static const QRegularExpression listening(R"(listening on 127\.0\.0\.1:(\d+)\n)");
    QByteArray printed;
    QRegularExpressionMatch listens;
    // Up to 50 rounds of 100 ms quiet, about 5 s at most, until the listening line has come
    // through.
    for (int read = 0; read < 50 && !listens.hasMatch(); ++read) {
        printed += readWhileComing(readEnd.get(), std::chrono::milliseconds(100));
        listens = listening.match(QString::fromLatin1(printed));
    }
    const auto port = quint16(listens.captured(1).toUInt());
    QVERIFY(port != 0);
    const auto pid = pid_t(process.processId());
    // The server's sockets while idle, so the test can tell later when every client has been read
    // and closed.
    const std::vector<int> idleSockets = support::openSockets(pid);

    // Some 5 MiB of log: more than the pipe and the server's buffer hold. Each client sends
    // what its budget lets through at once.
    {
        // The clients live only in this block, so all 60 connections close once everything has
        // been sent.
        std::vector<std::unique_ptr<LoopbackClient>> clients;
        // Twenty lines of 5000 bytes each, every one over the cap: 60 clients times 20 cut events
        // of some 4.1 KB is about 5 MB of log.
        const std::string longLines = [] {
            std::string lines;
            for (int line = 0; line < 20; ++line)
                lines += std::string(5000, 'x') + '\n';
            return lines;
        }();
        for (int i = 0; i < 60; ++i) {
            clients.push_back(std::make_unique<LoopbackClient>(port));
            clients.back()->socket.send(longLines);
        }
    }
    // It goes on reading while nobody reads what it prints. Then the pipe is read to its end.
    QVERIFY(waitForSockets(pid, idleSockets));
    // The server has by now read and closed every client while nobody read its output; the mutex
    // guards `printed` between the reader thread and hasPrinted.
    std::mutex readLock;
    // Drains the pipe until end of file, which comes only after the server exits and its
    // descriptor 1 closes.
    std::thread reader([&printed, &readLock, fd = readEnd.get()] {
        char chunk[64 * 1024];
        for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;) {
            const std::lock_guard lock(readLock);
            printed.append(chunk, got);
        }
    });
    const auto hasPrinted = [&](const QString &event) {
        const std::lock_guard lock(readLock);
        return printed.contains(event.toLatin1());
    };
    // Once the buffer has room again.
    QTest::qWait(1000);
    // A client after the backlog, whose line must appear in the log once writing is possible
    // again.
    LoopbackClient late(port);
    late.socket.send("1048.0 246.0;0.0\n");
    late.socket.close();
    QTRY_VERIFY(hasPrinted(late.peer + " disconnected"));
    ::kill(pid, SIGTERM);
    // The result is kept so that the thread is joined before any check can return from the
    // function; leaving with a joinable std::thread would call std::terminate.
    const bool finished = process.waitForFinished(waitMs);
    reader.join();
    QVERIFY(finished);
    QCOMPARE(process.exitCode(), 0);

    // Whole lines only, each as the server prints it; some events did not fit, and the log says
    // how many.
    QVERIFY(printed.endsWith('\n'));
    // A log that ends with a newline has no line cut off at its end; every line must then match
    // one of the event forms, stamp included.
    const QStringList lines = QString::fromLatin1(printed).split('\n', Qt::SkipEmptyParts);
    static const QRegularExpression whole(
        R"(^\d\d:\d\d:\d\d\.\d\d\d (date .*|tank-server .* started|listening on .*|\S+ connected|)"
        R"(\S+ disconnected|\S+ cut "x{4096}"|\S+ line "1048\.0 246\.0;0\.0"|)"
        R"(log dropped \d+ events?: its output was not read|stopped by SIGTERM)$)");
    for (const QString &line : lines)
        QVERIFY2(whole.match(line).hasMatch(), qPrintable(line.left(200)));
    // Some events did not fit while the output went unread, and the log must say so.
    QVERIFY(!lines.filter(" log dropped ").isEmpty());
    // The late line must appear exactly once: neither lost nor repeated.
    QCOMPARE(lines.filter(late.peer + R"( line "1048.0 246.0;0.0")").size(), 1);
    QVERIFY(lines.constLast().endsWith(" stopped by SIGTERM"));
}

void TankServerTest::anOutputThatFailsIsToldOnceAndEndsInStatus1_data()
{
    QTest::addColumn<bool>("closedPipe");
    QTest::addColumn<QString>("message");

    // As a reader such as head that has read enough: it stops the server.
    QTest::newRow("a pipe without a reader")
        << true << "tank-server: cannot write the log: Broken pipe";
    // As a full disk: the game goes on without its log.
    QTest::newRow("a full device")
        << false << "tank-server: cannot write the log: No space left on device";
}

void TankServerTest::anOutputThatFailsIsToldOnceAndEndsInStatus1()
{
    QFETCH(bool, closedPipe);
    QFETCH(QString, message);

    // The port from a listener of the test's, closed just before the server takes it: the
    // server cannot say where it listens.
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    QProcess process;
    if (closedPipe) {
        // In the child, a pipe whose two ends are both closed after dup2 leaves descriptor 1 as a
        // pipe with no reader, so the first write fails with a broken pipe.
        process.setChildProcessModifier([] {
            int ends[2];
            if (::pipe(ends) == 0) {
                ::dup2(ends[1], STDOUT_FILENO);
                ::close(ends[0]);
                ::close(ends[1]);
            }
        });
    } else {
        // Every write to /dev/full fails with no space left on the device.
        process.setStandardOutputFile("/dev/full");
    }
    process.start(TANK_SERVER_PATH, {"--port", QString::number(port)});
    QVERIFY(process.waitForStarted());
    // On a full device the server keeps serving: a client connects and sends a line, and the
    // server must still be running 500 ms later, until SIGTERM.
    if (!closedPipe) {
        support::LoopbackServer::Peer client;
        // Retries the connection until the server listens.
        QTRY_VERIFY((client = support::connectToLoopback(port)).isValid());
        client.send("1048.0 246.0;0.0\n");
        client.close();
        QVERIFY(!process.waitForFinished(500));
        ::kill(pid_t(process.processId()), SIGTERM);
    }
    QVERIFY(process.waitForFinished(waitMs));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // Both cases end normally with status 1, and standard error holds that one message only.
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(QString::fromLatin1(process.readAllStandardError()).split('\n', Qt::SkipEmptyParts),
             QStringList{message});
}

void TankServerTest::raisesItsOpenFilesLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // Skips when the hard limit is 64 or lower, since a soft limit lowered to 64 would then have
    // nowhere to rise.
    if (limit.rlim_max <= 64)
        QSKIP("the hard limit of open files leaves nothing to raise");
    ServerProcess server(TANK_SERVER_PATH, {}, [](QProcess &process) {
        // Lowers only the soft limit in the child, keeping the hard one inherited from the test.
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
    // The server must have raised its soft limit all the way to the hard one, which is still the
    // test's own.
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
    // Status 3, nothing on standard output, and a single error line that names the address and the
    // system's reason.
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

    const QString usage = "Usage: tank-server [--address A] [--port N] [--max-players N] "
                          "[--max-per-address N] [--allow CIDR] [--help]";
    QTest::newRow("help") << QStringList{"--help"} << 0 << QStringList{usage} << QStringList();
    // A misspelt option gives status 2 and, on standard error, the offending argument followed by
    // the usage line.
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

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this source file.
QTEST_GUILESS_MAIN(TankServerTest)
#include "tst_tank_server.moc"
