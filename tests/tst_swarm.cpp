// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "core/field_geometry.h"
#include "game_log/event_printer.h"
#include "loopback_server.h"
#include "ready_events.h"
#include "swarm/connection.h"
#include "swarm/send_times.h"
#include "swarm/simulated_client.h"
#include "swarm/swarm_options.h"
#include "swarm_clients.h"
#include "written_log.h"

#include <QtTest>
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <set>
#include <sys/resource.h>

using support::LoopbackServer;
using support::RefusingPort;
using support::WrittenLog;

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// The number of swarm clients in the play test; the summary must then show kClients connections
// made and no failures, and each of the kClients clients must match exactly one connection.
constexpr std::uint32_t kClients = 20;

// A finished run of the program.
struct Run {
    // Stays -1 when the process did not exit normally, so a crash or a kill matches no expected
    // exit code.
    int code = -1;
    QStringList out;
    QStringList err;
};

// setUp runs before start, so a caller can give the child a process modifier (a file limit, extra
// open files) that applies before the swarm runs. The wait is capped at 15 s. Output and error are
// split into lines with empty ones skipped, so a trailing newline adds no empty entry.
Run runSwarm(const QStringList &arguments, const std::function<void(QProcess &)> &setUp = {})
{
    QProcess swarm;
    if (setUp)
        setUp(swarm);
    swarm.start(TANK_SWARM_PATH, arguments);
    swarm.waitForFinished(15000);
    const auto lines = [](const QByteArray &bytes) {
        return QString::fromUtf8(bytes).split('\n', Qt::SkipEmptyParts);
    };
    return {swarm.exitStatus() == QProcess::NormalExit ? swarm.exitCode() : -1,
            lines(swarm.readAllStandardOutput()), lines(swarm.readAllStandardError())};
}

// The numbers after each "name: " of a summary line, e.g. {20, 0, 0} for its connections.
QList<qulonglong> summaryFigures(const QStringList &summary, const QString &firstName)
{
    // Numbers from every matching line are appended in order; with no matching line the list is
    // empty, and value(0) on it gives 0.
    QList<qulonglong> figures;
    // Only lines that start with firstName followed by ": " count. Every ": " followed by digits
    // on such a line adds one number, so one line yields as many figures as it has fields.
    for (const QString &line : summary) {
        if (!line.startsWith(firstName + ": "))
            continue;
        // Static, so the expression is built once for all calls.
        static const QRegularExpression figure(R"(: (\d+))");
        for (const QRegularExpressionMatch &match : figure.globalMatch(line))
            figures << match.captured(1).toULongLong();
    }
    return figures;
}

// One connection as the loopback server sees it: its lines without CR LF, and when each came.
struct Received {
    // Owns the accepted socket for the whole test, so the swarm's side sees no end of stream
    // before the test closes it.
    LoopbackServer::Peer peer;
    // Bytes after the last CR LF seen so far; a line split across two reads is completed here, and
    // a last line sent without CR LF stays here.
    std::string unended;
    // One entry per line, CR LF removed. It runs parallel to arrivals: index i of both is the same
    // line.
    std::vector<std::string> lines;
    std::vector<Clock::time_point> arrivals;

    // The arrival time is when take found the line, not when its bytes reached the socket, so a
    // late read pushes the times of the lines it finds later. Example: "a\r\nb" gives lines {"a"}
    // and leaves "b" in unended; a later "\r\n" completes "b".
    void take(const std::string &bytes)
    {
        unended += bytes;
        // The loop repeats until no CR LF is left, so one read holding several lines records each
        // of them.
        for (std::size_t end; (end = unended.find("\r\n")) != std::string::npos;) {
            lines.push_back(unended.substr(0, end));
            arrivals.push_back(Clock::now());
            unended.erase(0, end + 2);
        }
    }
};

// Accepts and reads every connection while the swarm plays, to see when each line comes.
std::vector<Received> receivedWhilePlaying(QProcess &swarm, LoopbackServer &server)
{
    std::vector<Received> connections;
    // The 15 s cap matches runSwarm's wait, so a swarm that never ends cannot hold the test
    // forever.
    const auto deadline = Clock::now() + 15s;
    // Each round waits up to 5 ms for the swarm to end, so connections are polled roughly every 5
    // ms. Bytes that arrive after the swarm has ended are left for the caller to read.
    while (!swarm.waitForFinished(5) && Clock::now() < deadline) {
        // Accepts without waiting until no connection is pending, so a burst of connections is
        // taken in a single round.
        for (LoopbackServer::Peer peer; (peer = server.accept(0ms)).isValid();)
            connections.push_back({std::move(peer), {}, {}, {}});
        for (Received &connection : connections)
            connection.take(connection.peer.read(1 << 16, 0ms));
    }
    return connections;
}

// In how many tenths of the second lines came, the second counted from the first line: all ten
// for ticks spread over the second, two for ticks sent in bursts. A stall of the test itself
// bunches the lines it reads late, but only those.
int tenthsWithLines(std::vector<Clock::time_point> times)
{
    // Sorting puts the earliest time at the front, and every offset is measured from it.
    std::sort(times.begin(), times.end());
    std::set<long long> tenths;
    for (const Clock::time_point time : times)
        tenths.insert((time - times.front()) / 100ms % 10);
    return int(tenths.size());
}

// The outcome of parsing a command line, as one comparable string.
QString parseOutcome(const QStringList &arguments)
{
    // The strings are kept here so that the views in args point into storage that outlives the
    // parse.
    std::vector<std::string> texts;
    for (const QString &argument : arguments)
        texts.push_back(argument.toStdString());
    const std::vector<std::string_view> args(texts.begin(), texts.end());

    // The result is one of three alternatives: a usage error with its message, a request for help,
    // or the parsed options. Each is checked in that order.
    const auto parsed = swarm::parseOptions(args);
    if (const auto *error = std::get_if<swarm::UsageError>(&parsed))
        return "error: " + QString::fromStdString(error->message);
    if (std::holds_alternative<swarm::ShowHelp>(parsed))
        return "help";
    const auto &options = std::get<swarm::Options>(parsed);
    // Writes the parsed address back in dotted form, so the outcome shows it as it was given, such
    // as 10.1.2.3.
    char address[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &options.address, address, sizeof address);
    // A replay has its own form of outcome, without the per-client options that the replay mode
    // does not accept.
    if (options.logToResend)
        return QString("replay of %1 at %2x to %3:%4")
            .arg(QString::fromStdString(*options.logToResend))
            .arg(options.speed)
            .arg(address)
            .arg(options.port);
    // "n" stands for no fixed player number, meaning each client gets its own number. An empty
    // fixed number therefore prints as nothing after "player".
    return QString("%1 clients for %2 s to %3:%4, player %5, separator %6, seed %7")
        .arg(options.clients)
        .arg(options.seconds)
        .arg(address)
        .arg(options.port)
        .arg(options.playerNumber ? QString::fromStdU16String(*options.playerNumber) : "n")
        .arg(QChar(options.decimalSeparator))
        .arg(options.seed);
}

// False when the descriptor has not become writable within 5 s.
bool waitUntilWritable(int fd)
{
    return support::readyEvents(fd, POLLOUT, 5s) != 0;
}

} // namespace

// Each slot is a test that QtTest runs; a slot ending in _data supplies the rows for the slot of
// the same name without that suffix.
class SwarmTest : public QObject {
    Q_OBJECT

private slots:
    void playsEachConnectionAsOneClient_data();
    void playsEachConnectionAsOneClient();
    void countsConnectionsThatFailAndStillEnds();
    void saysWhenDescriptorsRunOutWhileOpening();
    void aLineTheSystemDoesNotTakeAtOnceGoesOutWhole();
    void replaysEachRecordedConnectionWithItsLinesOnTime();
    void flightsEndPastTheEdgeOfTheField_data();
    void flightsEndPastTheEdgeOfTheField();
    void sendTimePercentilesStayWithinTheirBucket();
    void parsesTheCommandLine_data();
    void parsesTheCommandLine();
    void answersTheCommandLine_data();
    void answersTheCommandLine();
};

// An empty fixedPlayer means the clients take the player numbers 1 to N.
void SwarmTest::playsEachConnectionAsOneClient_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("fixedPlayer");
    QTest::addColumn<QChar>("separator");

    QTest::newRow("players 1 to N, decimal point") << QStringList{} << QString() << QChar('.');
    // A player number with a non-ASCII letter, to check that it reaches the lines as UTF-16 text,
    // together with a comma as the decimal separator.
    QTest::newRow("one player number for all, decimal comma")
        << QStringList{"--player", "Ж7", "--separator", ","} << "Ж7" << QChar(',');
}

void SwarmTest::playsEachConnectionAsOneClient()
{
    QFETCH(QStringList, options);
    QFETCH(QString, fixedPlayer);
    QFETCH(QChar, separator);

    LoopbackServer server;
    QProcess swarm;
    // The row's options come after the fixed ones, so they add to them.
    swarm.start(TANK_SWARM_PATH, QStringList{"--clients", QString::number(kClients), "--seconds",
                                             "3", "--port", QString::number(server.port())} +
                                     options);
    std::vector<Received> connections = receivedWhilePlaying(swarm, server);
    // The swarm must have ended by itself within the reading loop's 15 s.
    QCOMPARE(swarm.state(), QProcess::NotRunning);
    QCOMPARE(swarm.exitCode(), 0);
    const QStringList summary = QString::fromUtf8(swarm.readAllStandardOutput()).split('\n');
    // Twenty made, and zero in each of the other two figures of that line.
    QCOMPARE(summaryFigures(summary, "connections made"), (QList<qulonglong>{kClients, 0, 0}));

    QCOMPARE(connections.size(), std::size_t{kClients});
    std::size_t linesReceived = 0;
    std::vector<Clock::time_point> arrivals;
    // Marks clients already matched, so that two connections cannot both pass as the same client.
    std::vector<bool> replayed(kClients);
    for (Received &connection : connections) {
        // A last read with a wait of up to 100 ms picks up bytes sent after the final poll.
        connection.take(connection.peer.read(1 << 16, 100ms));
        // The swarm must have closed each connection within 1 s.
        QVERIFY(connection.peer.seesEndOfStream(1s));
        // Every line sent ended with CR LF.
        QCOMPARE(connection.unended, std::string());
        QVERIFY(!connection.lines.empty());
        linesReceived += connection.lines.size();
        arrivals.insert(arrivals.end(), connection.arrivals.begin(), connection.arrivals.end());

        // Each connection is one of the swarm's clients, replayed line by line.
        QString differs = "no client";
        // The search stops at the first unmatched client whose lines equal this connection's. If
        // every client was already matched, differs stays "no client"; otherwise it keeps the
        // difference found for the last client tried.
        for (std::uint32_t client = 0; client < kClients && !differs.isEmpty(); ++client) {
            // Client 0 plays as player "1", client 19 as "20", unless one number is fixed for all.
            const std::u16string playerNumber = fixedPlayer.isEmpty()
                                                    ? QString::number(client + 1).toStdU16String()
                                                    : fixedPlayer.toStdU16String();
            if (!replayed[client]) {
                differs = support::differenceFromSwarmClient(connection.lines, client, playerNumber,
                                                             separator.unicode());
                replayed[client] = differs.isEmpty();
            }
        }
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }
    // The first figure of the "lines sent" line must equal every line the server received, over
    // all connections.
    QCOMPARE(summaryFigures(summary, "lines sent").value(0), qulonglong(linesReceived));

    // At least 7 of the 10 tenths, so that a few tenths lost to stalls of the test still pass
    // while burst sending (two tenths) fails.
    QVERIFY2(tenthsWithLines(arrivals) >= 7,
             qPrintable(QString::number(tenthsWithLines(arrivals))));
}

void SwarmTest::replaysEachRecordedConnectionWithItsLinesOnTime()
{
    // Three connections, one of them from the port of another that is still open, which the log
    // numbers; at double speed.
    WrittenLog written;
    // The printer writes its events into the in-memory log, stamped with the time that at() sets.
    game_log::EventPrinter printer(written.log());
    const std::string first = "127.0.0.1:40001";
    const std::string second = "127.0.0.1:40002";
    // Sets the time that the printer stamps on the next events, in milliseconds after kMorning.
    const auto at = [&](int milliseconds) {
        written.reading = WrittenLog::kMorning + milliseconds;
    };
    // Client 2 comes from the second address, and every other client from the first.
    const auto send = [&](int milliseconds, server::ClientId id, const char *line) {
        at(milliseconds);
        printer.lineReceived(id, id == 2 ? second : first, {line, false});
    };
    at(0);
    printer.clientConnected(1, first, -1);
    send(200, 1, "a1");
    at(400);
    printer.clientConnected(2, second, -1);
    send(600, 2, "b1");
    send(800, 1, "a2");
    at(1000);
    // Client 3 connects from the first address while client 1, from that same address, is still
    // connected until 1400.
    printer.clientConnected(3, first, -1);
    send(1200, 3, "c1");
    at(1400);
    printer.clientDisconnected(1, first, {}, 0);
    at(1600);
    // Client 2 leaves with "b2" unfinished; the replay must send it without CR LF and then close.
    printer.clientDisconnected(2, second, "b2", 0);
    send(1800, 3, "c2");
    at(2000);
    printer.clientDisconnected(3, first, {}, 0);
    QTemporaryFile log;
    QVERIFY(log.open());
    log.write(QByteArray::fromStdString(written.text()));
    // Flushed, so the swarm reads the whole text from the file.
    log.flush();

    LoopbackServer server;
    QProcess swarm;
    swarm.start(TANK_SWARM_PATH, {"--replay", log.fileName(), "--speed", "2", "--port",
                                  QString::number(server.port())});
    std::vector<Received> connections = receivedWhilePlaying(swarm, server);
    QCOMPARE(swarm.exitCode(), 0);
    const QStringList summary = QString::fromUtf8(swarm.readAllStandardOutput()).split('\n');
    QVERIFY2(summary.value(0).startsWith("tank-swarm: replay of " + log.fileName() +
                                         " at 2x: 3 connections over 1.0 s against 127.0.0.1:"),
             qPrintable(summary.value(0)));
    QCOMPARE(summaryFigures(summary, "connections made"), (QList<qulonglong>{3, 0, 0}));
    // Six lines: a1, a2, b1, c1, c2 and the unfinished b2.
    QCOMPARE(summaryFigures(summary, "lines sent").value(0), 6u);

    // The connections come in the order they were made, so index 0 is client 1, index 1 client 2
    // and index 2 client 3.
    QCOMPARE(connections.size(), 3u);
    for (Received &connection : connections) {
        connection.take(connection.peer.read(1 << 16, 100ms));
        QVERIFY(connection.peer.seesEndOfStream(1s));
    }
    QCOMPARE(connections[0].lines, (std::vector<std::string>{"a1", "a2"}));
    QCOMPARE(connections[1].lines, (std::vector<std::string>{"b1"}));
    // The unfinished text arrives without its line end and stays unended.
    QCOMPARE(connections[1].unended, "b2");
    QCOMPARE(connections[2].lines, (std::vector<std::string>{"c1", "c2"}));
    // Each line comes at half its recorded time after the first line.
    const Clock::time_point firstLine = connections[0].arrivals[0];
    const auto after = [&](const Received &connection, std::size_t line) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(connection.arrivals[line] -
                                                                     firstLine)
            .count();
    };
    // Recorded times minus a1's 200 ms, halved at double speed: a2 (800 − 200) / 2 = 300, c1 (1200
    // − 200) / 2 = 500, c2 (1800 − 200) / 2 = 800. Each may be off by up to 150 ms.
    const QList<long long> expected{300, 500, 800};
    const QList<long long> arrived{after(connections[0], 1), after(connections[2], 0),
                                   after(connections[2], 1)};
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(std::abs(arrived[i] - expected[i]) <= 150,
                 qPrintable(QString("%1 ms, not %2").arg(arrived[i]).arg(expected[i])));
    // b1 was recorded at 600 ms, so it should come at (600 − 200) / 2 = 200 ms.
    QVERIFY(std::abs(after(connections[1], 0) - 200) <= 150);
}

void SwarmTest::countsConnectionsThatFailAndStillEnds()
{
    const RefusingPort refusing;
    // Every connection attempt is refused, but the run still ends after its second and reports
    // what happened.
    const Run run =
        runSwarm({"--clients", "5", "--seconds", "1", "--port", QString::number(refusing.port())});

    // Exit code 1 when connections fail.
    QCOMPARE(run.code, 1);
    // Zero made and five in the second figure: the failed ones.
    QCOMPARE(summaryFigures(run.out, "connections made"), (QList<qulonglong>{0, 5, 0}));
    QCOMPARE(summaryFigures(run.out, "lines sent").value(0), 0u);
    QVERIFY2(run.out.contains("failed: 5 Connection refused"), qPrintable(run.out.join('\n')));
}

void SwarmTest::saysWhenDescriptorsRunOutWhileOpening()
{
    // The limit allows 20 connections, but the swarm inherits 5 more open files than it expects.
    const RefusingPort refusing;
    const Run run =
        runSwarm({"--clients", "20", "--seconds", "1", "--port", QString::number(refusing.port())},
                 [](QProcess &process) {
                     process.setChildProcessModifier([] {
                         // Soft and hard limit alike, so the swarm cannot raise the limit back.
                         const rlimit limit{24, 24};
                         setrlimit(RLIMIT_NOFILE, &limit);
                         // The descriptors are opened in the child after the limit is set and are
                         // not closed, so they stay open across exec into the swarm.
                         for (int extra = 0; extra < 5; ++extra)
                             open("/dev/null", O_RDONLY);
                     });
                 });

    // At least those 5 are missing; files that the test itself inherited may take more.
    QCOMPARE(run.code, 1);
    static const QRegularExpression said(
        R"(^tank-swarm: out of open files: (\d+) of 20 connections not opened \(Too many open files\)$)");
    // The message must be the only line on standard error.
    const QRegularExpressionMatch saying = said.match(run.err.value(0));
    QVERIFY2(saying.hasMatch() && run.err.size() == 1, qPrintable(run.err.join('\n')));
    // How many connections could not be opened; the rest reached the refusing port.
    const int missing = saying.captured(1).toInt();
    QVERIFY(missing >= 5);
    // The two failure tallies must add up to 20: the unopened connections under "Too many open
    // files", the others under "Connection refused".
    QVERIFY2(run.out.contains(QString("failed: %1 Too many open files").arg(missing)) &&
                 run.out.contains(QString("failed: %1 Connection refused").arg(20 - missing)),
             qPrintable(run.out.join('\n')));
}

void SwarmTest::aLineTheSystemDoesNotTakeAtOnceGoesOutWhole()
{
    LoopbackServer server;
    // A loopback IPv4 address with the server's port, in network byte order as sockaddr_in
    // requires.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server.port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Connecting happens in steps: construct, let the server accept, wait until the socket is
    // writable, then finishConnecting; the state is Open only after the last step.
    swarm::Connection connection(address);
    LoopbackServer::Peer peer = server.accept();
    QVERIFY(peer.isValid());
    QVERIFY(waitUntilWritable(connection.fd()));
    connection.finishConnecting();
    QCOMPARE(connection.state(), swarm::Connection::State::Open);

    // A server that does not read: sooner or later the system stops taking lines.
    const std::string line = "1048.0 246.0;0.0\r\n";
    std::size_t lines = 0;
    swarm::Connection::Sent sent = swarm::Connection::Sent::Taken;
    // The cap of ten million lines stops the loop on a system that somehow keeps taking lines. The
    // count includes the last, partly taken line, because sendRest must still deliver it whole.
    while (sent == swarm::Connection::Sent::Taken && lines < 10'000'000) {
        sent = connection.send(line);
        ++lines;
    }
    QCOMPARE(sent, swarm::Connection::Sent::Waiting);
    QVERIFY(connection.isWaiting());

    // Read in the meantime, the rest follows, and the server has every line whole.
    std::string received;
    // Each round drains up to 1 MiB from the server side with a wait of up to 10 ms, then lets the
    // connection push more once its socket is writable, until it reports the whole line taken.
    while (sent == swarm::Connection::Sent::Waiting) {
        received += peer.read(1 << 20, 10ms);
        if (waitUntilWritable(connection.fd()))
            sent = connection.sendRest();
    }
    QCOMPARE(sent, swarm::Connection::Sent::Taken);
    connection.close();
    // Reads exactly the bytes still missing; lines times 18 bytes is the total.
    received += peer.read(lines * line.size() - received.size());
    QCOMPARE(received.size(), lines * line.size());
    // Every 18-byte slice must equal the line, so no line was cut, duplicated or interleaved with
    // another.
    for (std::size_t at = 0; at < received.size(); at += line.size())
        QCOMPARE(std::string_view(received).substr(at, line.size()), line);
    // After close the server sees end of stream.
    QVERIFY(peer.seesEndOfStream());
}

void SwarmTest::flightsEndPastTheEdgeOfTheField_data()
{
    // Degrees: 0 points up and 90 to the right.
    QTest::addColumn<double>("heading");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<float>("lastX");
    QTest::addColumn<float>("lastY");

    // From the tank's start at (48, 256); the field is 380 x 480, not the window's outer size.
    QTest::newRow("up: past the top") << 0.0 << 9 << 48.0f << -14.0f;
    // The rows fit 30 units a tick from (48, 256), each ending at the first point outside: 48 + 12
    // × 30 = 408 > 380, while 11 ticks give 378. Likewise 256 − 9 × 30 = −14, 256 + 8 × 30 = 496
    // and 48 − 2 × 30 = −12.
    QTest::newRow("right: past 380") << 90.0 << 12 << 408.0f << 256.0f;
    QTest::newRow("down: past 480") << 180.0 << 8 << 48.0f << 496.0f;
    QTest::newRow("left: past the left edge") << 270.0 << 2 << -12.0f << 256.0f;
}

void SwarmTest::flightsEndPastTheEdgeOfTheField()
{
    QFETCH(double, heading);
    QFETCH(int, ticks);
    QFETCH(float, lastX);
    QFETCH(float, lastY);

    swarm::SimulatedClient client(u"1", core::kTankStart, heading);
    client.fire();
    int flown = 0;
    // The cap of 100 ticks ends the loop if a shell never leaves the field, and the tick count
    // then fails the comparison.
    while (client.isShellFlying() && flown < 100) {
        client.flightTick();
        ++flown;
    }
    QCOMPARE(flown, ticks);
    QCOMPARE(client.shell().x, lastX);
    QCOMPARE(client.shell().y, lastY);
}

void SwarmTest::sendTimePercentilesStayWithinTheirBucket()
{
    swarm::SendTimes times;
    // An empty record gives 0 for any percentile.
    QCOMPARE(times.percentile(0.5), 0ns);
    // 1 to 10000 microseconds, once each.
    for (int us = 10000; us >= 1; --us)
        times.record(std::chrono::microseconds(us));

    QCOMPARE(times.count(), 10000u);
    QCOMPARE(times.longest(), 10ms);
    // A percentile may come out up to 1/32 above the exact value, the width of a bucket, but never
    // below it. For 5000 µs that allows up to 5156.25 µs.
    const auto within = [](std::chrono::nanoseconds got, std::chrono::nanoseconds exact) {
        return got >= exact && got <= exact + exact / 32;
    };
    QVERIFY(within(times.percentile(0.5), 5000us));
    QVERIFY(within(times.percentile(0.99), 9900us));
    // The top percentile is the exact longest time, not a bucket's bound.
    QCOMPARE(times.percentile(1.0), 10ms);
    // One in ten thousand is the first value, 1 µs.
    QVERIFY(within(times.percentile(0.0001), 1us));
}

// The reading itself is the command line's, tested with the servers'; these are the swarm's own
// options, and none of the servers'.
void SwarmTest::parsesTheCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("defaults: loopback, the game's port")
        << QStringList{"--clients", "20", "--seconds", "3"}
        << "20 clients for 3 s to 127.0.0.1:1234, player n, separator ., seed 1";
    // An empty --player still counts as given, so "player" prints empty instead of "n"; "٫" is a
    // single character; the seed is the largest 64-bit unsigned value.
    QTest::newRow("every option, both forms")
        << QStringList{"--clients=1000",
                       "--seconds=30",
                       "--address",
                       "10.1.2.3",
                       "--port=4000",
                       "--player",
                       "",
                       "--separator",
                       "٫",
                       "--seed",
                       "18446744073709551615"}
        << "1000 clients for 30 s to 10.1.2.3:4000, player , separator ٫, seed "
           "18446744073709551615";
    // A repeated option takes its last value.
    QTest::newRow("later wins") << QStringList{"--clients", "1", "--seconds", "1", "--clients", "2"}
                                << "2 clients for 1 s to 127.0.0.1:1234, player n, separator ., "
                                   "seed 1";
    // --help is answered even though --seconds is missing.
    QTest::newRow("help") << QStringList{"--clients", "1", "--help"} << "help";

    QTest::newRow("no time limit") << QStringList{"--clients", "20"}
                                   << "error: --seconds is required: a swarm always stops by "
                                      "itself";
    QTest::newRow("no clients") << QStringList{"--seconds", "3"} << "error: --clients is required";
    QTest::newRow("zero seconds") << QStringList{"--clients", "1", "--seconds", "0"}
                                  << "error: --seconds needs a number from 1 to 86400, not '0'";
    // The address must be numeric; a host name is refused, not resolved.
    QTest::newRow("a name, never looked up")
        << QStringList{"--address", "localhost"}
        << "error: --address needs a numeric IPv4 address such as 127.0.0.1, not 'localhost'";
    QTest::newRow("port 0") << QStringList{"--port", "0"}
                            << "error: --port needs a number from 1 to 65535, not '0'";
    QTest::newRow("two-character separator")
        << QStringList{"--separator", ".,"} << "error: --separator needs one character, not '.,'";
    // --speed also takes its last value, and fractional speeds are accepted.
    QTest::newRow("a replay, faster")
        << QStringList{"--replay", "game.log", "--speed", "8", "--speed", "2.5", "--port", "4000"}
        << "replay of game.log at 2.5x to 127.0.0.1:4000";
    QTest::newRow("a replay with clients of its own")
        << QStringList{"--replay", "game.log", "--clients", "20"}
        << "error: --replay plays the log's own connections, lines and times: --clients, "
           "--seconds, --player, --separator and --seed do not go with it";
    QTest::newRow("a speed without a replay")
        << QStringList{"--clients", "1", "--seconds", "1", "--speed", "2"}
        << "error: --speed goes with --replay";
    QTest::newRow("a speed of zero") << QStringList{"--replay", "game.log", "--speed", "0"}
                                     << "error: --speed needs a number from 0.01 to 1000, not '0'";
    // The swarm shares the reading with the servers but not their options.
    QTest::newRow("a server's limit")
        << QStringList{"--clients", "1", "--seconds", "1", "--max-players", "3"}
        << "error: unknown argument '--max-players'";
    QTest::newRow("a server's range")
        << QStringList{"--allow", "10.0.0.0/8"} << "error: unknown argument '--allow'";
}

void SwarmTest::parsesTheCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, outcome);

    QCOMPARE(parseOutcome(arguments), outcome);
}

void SwarmTest::answersTheCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("openFiles");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("firstLine");

    // A zero file limit leaves the limit as the test inherited it.
    QTest::newRow("help") << QStringList{"--help"} << 0 << 0
                          << "Usage: tank-swarm --clients N --seconds S [--address A] [--port P] "
                             "[--player P]";
    QTest::newRow("bad argument") << QStringList{"--clients", "20"} << 0 << 2
                                  << "tank-swarm: --seconds is required: a swarm always stops by "
                                     "itself";
    // With a limit of 64, 100 clients are refused up front with exit code 1.
    QTest::newRow("more connections than open files")
        << QStringList{"--clients", "100", "--seconds", "1"} << 64 << 1
        << "tank-swarm: 100 connections need 104 open files, but this system allows 64; raise "
           "the hard limit (ulimit -Hn) or ask for fewer clients";
}

void SwarmTest::answersTheCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, openFiles);
    QFETCH(int, code);
    QFETCH(QString, firstLine);

    // The limit is set in the child before exec, soft and hard alike, and only for rows that give
    // one.
    const Run run = runSwarm(arguments, [openFiles](QProcess &process) {
        if (openFiles == 0)
            return;
        process.setChildProcessModifier([openFiles] {
            const rlimit limit{rlim_t(openFiles), rlim_t(openFiles)};
            setrlimit(RLIMIT_NOFILE, &limit);
        });
    });

    QCOMPARE(run.code, code);
    // Help goes to standard output with code 0; a failure goes to standard error.
    const QStringList &shown = code == 0 ? run.out : run.err;
    QCOMPARE(shown.value(0), firstLine);
    // On failure, nothing is printed on standard output.
    if (code != 0)
        QCOMPARE(run.out, QStringList());
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(SwarmTest)
#include "tst_swarm.moc"
