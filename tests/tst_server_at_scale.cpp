// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "loopback_server.h"
#include "process_status.h"
#include "server_process.h"
#include "swarm_clients.h"

#include <QtTest>
#include <chrono>
#include <csignal>
#include <map>
#include <sys/resource.h>
#include <thread>
#include <vector>

using support::connectToLoopback;
using support::LoopbackServer;
using support::ServerProcess;

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// The churn: a first wave that lets the server reach its working size, then waves that must
// leave nothing behind.
constexpr int kWaveSize = 500;
constexpr int kMeasuredWaves = 4;
// Half of what the 2000 measured connections would leave behind if each kept as little as one
// 64-byte block; the waves vary by 16 KiB at most without a leak.
constexpr long kResidentGrowthKiB = 64;
// AddressSanitizer's allocator holds freed memory back and keeps books that grow, so in a build
// with it the resident size tells nothing; its leak check when the server exits does instead.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kResidentSizeShowsLeaks = false;
#else
constexpr bool kResidentSizeShowsLeaks = true;
#endif

// A server that must make do with few descriptors: room for some tens of clients beside
// tank-field's headroom for its own and its page's viewers.
constexpr rlim_t kOpenFilesLimit = 256;

// Every client of these tests comes from 127.0.0.1.
const QStringList kNoLimits{"--max-players", "100000", "--max-per-address", "100000"};

// A tank-swarm run, started at once.
class Swarm {
public:
    Swarm(quint16 port, int clients, int seconds, std::uint64_t seed = support::kDefaultSwarmSeed)
        : clients(clients)
        , seed(seed)
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(TANK_SWARM_PATH,
                      {"--clients", QString::number(clients), "--seconds", QString::number(seconds),
                       "--port", QString::number(port), "--seed", QString::number(seed)});
    }

    bool isRunning() { return !process.waitForFinished(0); }

    // Empty when it ended by itself with every connection made and kept, and then linesSent is
    // its summary's; else its summary.
    QString endsWell()
    {
        if (process.state() != QProcess::NotRunning && !process.waitForFinished(15000))
            return "tank-swarm did not end";
        const QString summary = QString::fromUtf8(process.readAllStandardOutput());
        static const QRegularExpression sent(R"(lines sent: (\d+))");
        linesSent = sent.match(summary).captured(1).toLongLong();
        const bool well = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
                          linesSent > 0;
        return well ? QString() : summary;
    }

    const int clients;
    const std::uint64_t seed;
    qlonglong linesSent = 0;
    QProcess process;
};

// The server's "line" events, by the peer that sent them.
std::map<QString, std::vector<std::string>> linesByPeer(const QStringList &events)
{
    static const QRegularExpression line(R"re(^(\S+) line "(.*)"$)re");
    std::map<QString, std::vector<std::string>> lines;
    for (const QString &event : events) {
        const QRegularExpressionMatch match = line.match(event);
        if (match.hasMatch())
            lines[match.captured(1)].push_back(match.captured(2).toStdString());
    }
    return lines;
}

// Every line that the swarms' clients sent arrived, each connection's lines in order, on
// connections of their own: each connection that sent lines replays as one client of a swarm.
QString everyLineArrived(const QStringList &events, const std::vector<Swarm *> &swarms)
{
    std::vector<qlonglong> received(swarms.size());
    std::vector<std::vector<bool>> seen(swarms.size());
    for (std::size_t i = 0; i < swarms.size(); ++i)
        seen[i].resize(std::size_t(swarms[i]->clients));
    for (const auto &[peer, lines] : linesByPeer(events)) {
        bool replayed = false;
        for (std::size_t i = 0; i < swarms.size() && !replayed; ++i) {
            const auto client = support::swarmClientOf(lines, swarms[i]->clients, swarms[i]->seed);
            replayed = client && !seen[i][*client];
            if (replayed) {
                seen[i][*client] = true;
                received[i] += qlonglong(lines.size());
            }
        }
        if (!replayed)
            return peer + " sent lines of no client of a swarm";
    }
    for (std::size_t i = 0; i < swarms.size(); ++i)
        if (received[i] != swarms[i]->linesSent)
            return QString("%1 lines received, %2 sent").arg(received[i]).arg(swarms[i]->linesSent);
    return {};
}

int countOf(const QStringList &events, const QString &ending)
{
    return int(std::count_if(events.begin(), events.end(),
                             [&ending](const QString &event) { return event.endsWith(ending); }));
}

// Connections refused for `reason`: the first of a second in a line of its own, the rest counted
// in their address's lines.
int refusedFor(const QStringList &events, const QString &reason)
{
    static const QRegularExpression counted(R"( refused (\d+) more connections?: (.*)$)");
    int refused = countOf(events, " refused: " + reason);
    for (const QString &event : events)
        if (const QRegularExpressionMatch match = counted.match(event);
            match.hasMatch() && match.captured(2) == reason)
            refused += match.captured(1).toInt();
    return refused;
}

// The server holds these sockets and no others: each client it had is let go.
bool waitForSockets(pid_t pid, const std::vector<int> &sockets)
{
    const auto deadline = Clock::now() + 10s;
    while (support::openSockets(pid) != sockets) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Each server with the time for which it still shows a player whose connection has closed, and
// whether its resident size comes back after a churn. tank-field's window keeps what it has drawn
// (its tanks, the style's scroll bar at each length it had) in Qt's pixmap cache, which grows with
// each new picture up to its bound: for it, only the sanitizer's check at exit tells of a leak.
// tank-field serves its page, on a free port, as it does by default beside the game's port.
void addServerRows()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("keepsLeftPlayersMs");
    QTest::addColumn<bool>("residentSizeComesBack");
    QTest::newRow("tank-server") << TANK_SERVER_PATH << QStringList() << 0 << true;
    QTest::newRow("tank-field") << TANK_FIELD_PATH << QStringList{"--web-port", "0"} << 5000
                                << false;
}

} // namespace

class ServerAtScaleTest : public QObject {
    Q_OBJECT

private slots:
    void churnLeavesNoDescriptorOrMemoryBehind_data() { addServerRows(); }
    void churnLeavesNoDescriptorOrMemoryBehind();
    void clientsThatMisbehaveCostNoOtherClientALine_data() { addServerRows(); }
    void clientsThatMisbehaveCostNoOtherClientALine();
    void outOfDescriptorsNewClientsAreRefusedAndConnectedOnesAreServed_data() { addServerRows(); }
    void outOfDescriptorsNewClientsAreRefusedAndConnectedOnesAreServed();
    void aStalledFieldJudgesTheLinesThatWaitedFairly();
};

void ServerAtScaleTest::churnLeavesNoDescriptorOrMemoryBehind()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, keepsLeftPlayersMs);
    QFETCH(bool, residentSizeComesBack);
    // Once the players that have left are no longer shown either.
    const auto settled = [keepsLeftPlayersMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(keepsLeftPlayersMs));
    };

    ServerProcess server(program, kNoLimits + arguments);
    QVERIFY(server.port() != 0);
    const auto pid = pid_t(server.pid());
    const std::vector<int> idle = support::openSockets(pid);
    // Each client sends a line and half of one, then leaves in one of three ways.
    const auto wave = [&server] {
        std::vector<LoopbackServer::Peer> clients(kWaveSize);
        for (LoopbackServer::Peer &client : clients)
            client = connectToLoopback(server.port());
        for (std::size_t i = 0; i < clients.size(); ++i) {
            clients[i].send("1048.0 246.0;0.0\r\n1058.0 ");
            if (i % 3 == 0)
                clients[i].send("246.0;90.0\r\n");
            if (i % 3 == 2)
                clients[i].reset();
            else
                clients[i].close();
        }
    };

    // A wave is over once the server has taken in every client of it, which may wait in the
    // listener's queue for a while, and has let each one go.
    int waves = 0;
    const auto waveServed = [&] {
        ++waves;
        return server.waitForEvents("connected", waves * kWaveSize, 30s) &&
               waitForSockets(pid, idle);
    };

    wave();
    QVERIFY(waveServed());
    settled();
    const long warmKiB = support::residentKiB(pid);
    for (int round = 0; round < kMeasuredWaves; ++round) {
        wave();
        QVERIFY(waveServed());
    }
    settled();

    // The server prints what a client did before it lets its descriptor go.
    const QStringList events = server.events();
    QCOMPARE(countOf(events, " connected"), (kMeasuredWaves + 1) * kWaveSize);
    const long grownKiB = support::residentKiB(pid) - warmKiB;
    if (kResidentSizeShowsLeaks && residentSizeComesBack)
        QVERIFY2(grownKiB <= kResidentGrowthKiB, qPrintable(QString("%1 KiB more").arg(grownKiB)));
    // Stopped as by Ctrl-C, it ends cleanly; and with the sanitizers, finds no leak at its end.
    server.process().terminate();
    QVERIFY(server.process().waitForFinished(5000));
    QCOMPARE(server.process().exitCode(), 0);
}

void ServerAtScaleTest::clientsThatMisbehaveCostNoOtherClientALine()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);

    ServerProcess server(program, kNoLimits + arguments);
    QVERIFY(server.port() != 0);
    constexpr int kClients = 20;
    Swarm swarm(server.port(), kClients, 3);

    // Beside the swarm: one client floods bytes that never end a line, one floods empty lines,
    // one holds half a line throughout, and clients that reset in the middle of a line come and
    // go.
    LoopbackServer::Peer flooder = connectToLoopback(server.port());
    LoopbackServer::Peer lineFlooder = connectToLoopback(server.port());
    const QString lineFlooderPeer = QString::fromStdString(lineFlooder.address());
    LoopbackServer::Peer unended = connectToLoopback(server.port());
    unended.send("1048.0 246.0;0");
    const std::string flood(256 * 1024, 'x');
    const std::string lineFlood(64 * 1024, '\n');
    std::size_t flooded = 0;
    std::size_t linesFlooded = 0;
    const auto floodStart = Clock::now();
    while (swarm.isRunning()) {
        flooded += flooder.offer(flood);
        linesFlooded += lineFlooder.offer(lineFlood);
        LoopbackServer::Peer resetting = connectToLoopback(server.port());
        resetting.send("1048.0 24");
        resetting.reset();
        std::this_thread::sleep_for(20ms);
    }
    lineFlooder.close();

    QCOMPARE(swarm.endsWell(), QString());
    QVERIFY(server.waitForEvents("disconnected", kClients));
    QVERIFY(server.waitForEvents(lineFlooderPeer + " disconnected", 1));
    // Until the server had read all of the flood.
    const double floodSeconds = std::chrono::duration<double>(Clock::now() - floodStart).count();
    QStringList events = server.events();
    // The line flood: its burst and ten lines a second got through, the rest was told as
    // dropped, at most once a second and once more as it left.
    const QStringList ofLineFlooder = events.filter(
        QRegularExpression("^" + QRegularExpression::escape(lineFlooderPeer) + " (line|dropped) "));
    const auto printed = ofLineFlooder.filter(" line ").size();
    const auto tellings = ofLineFlooder.filter(" dropped ");
    qlonglong dropped = 0;
    for (const QString &telling : tellings)
        dropped += telling.section(' ', 2, 2).toLongLong();
    QVERIFY2(printed <= 20 + 10 * (floodSeconds + 1), qPrintable(QString::number(printed)));
    QCOMPARE(qulonglong(printed + dropped), qulonglong(linesFlooded));
    QVERIFY2(tellings.size() <= floodSeconds + 2, qPrintable(tellings.join('\n')));
    events.removeIf([&](const QString &event) { return event.startsWith(lineFlooderPeer + ' '); });
    const QString lost = everyLineArrived(events, {&swarm});
    QVERIFY2(lost.isEmpty(), qPrintable(lost));
    QVERIFY2(flooded > 4096 * 4, qPrintable(QString("only %1 bytes flooded").arg(flooded)));
}

void ServerAtScaleTest::outOfDescriptorsNewClientsAreRefusedAndConnectedOnesAreServed()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);

    ServerProcess server(program, kNoLimits + arguments, [](QProcess &process) {
        process.setChildProcessModifier([] {
            const rlimit limit{kOpenFilesLimit, kOpenFilesLimit};
            setrlimit(RLIMIT_NOFILE, &limit);
        });
    });
    QVERIFY(server.port() != 0);
    // tank-field's lines of where to join and where to watch.
    if (arguments.contains("--web-port")) {
        QVERIFY(server.nextEvent().startsWith("only this machine can join, at 127.0.0.1, "));
        QVERIFY(support::pagePortOf(server.nextEvent()));
    }

    // Idle clients take every descriptor that the server lets clients have; the next is refused
    // at once.
    std::vector<LoopbackServer::Peer> idle;
    QString event;
    do {
        QVERIFY(idle.size() < kOpenFilesLimit);
        idle.push_back(connectToLoopback(server.port()));
        event = server.nextEvent();
    } while (event.endsWith(" connected"));
    QCOMPARE(event, QString::fromStdString(idle.back().address()) + " refused: out of descriptors");
    QVERIFY(idle.back().seesEndOfStream());
    idle.pop_back();

    // Some leave; a swarm takes their places and plays while more clients are refused, and the
    // server draws it all (tank-field starts its painting threads now).
    constexpr int kSwarmClients = 10;
    QVERIFY(int(idle.size()) > kSwarmClients);
    for (int i = 0; i < kSwarmClients; ++i) {
        idle.back().close();
        idle.pop_back();
    }
    QVERIFY(server.waitForEvents("disconnected", kSwarmClients));
    Swarm swarm(server.port(), kSwarmClients, 3);
    QVERIFY(server.waitForEvents("connected", int(idle.size()) + 2 * kSwarmClients));
    for (int i = 0; i < 5; ++i) {
        LoopbackServer::Peer refused = connectToLoopback(server.port());
        QVERIFY(refused.seesEndOfStream());
    }
    QCOMPARE(swarm.endsWell(), QString());
    QVERIFY(server.waitForEvents("disconnected", 2 * kSwarmClients));

    // Stopped first, so that the refusals that a second counted are told too.
    server.process().terminate();
    QVERIFY(server.process().waitForFinished(5000));
    QCOMPARE(server.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(server.process().exitCode(), 0);
    const QStringList events = server.events();
    QCOMPARE(refusedFor(events, "out of descriptors"), 6);
    const QString lost = everyLineArrived(events, {&swarm});
    QVERIFY2(lost.isEmpty(), qPrintable(lost));
}

// tank-field stopped (SIGSTOP) for 3 s and then for 10 s in a swarm's game: the lines that the
// clients sent meanwhile come at once when it goes on, and none of them, nor any later, is taken
// for a line that no client sends.
void ServerAtScaleTest::aStalledFieldJudgesTheLinesThatWaitedFairly()
{
    ServerProcess field(TANK_FIELD_PATH, kNoLimits + QStringList{"--no-web", "--no-window"});
    QVERIFY(field.port() != 0);
    constexpr int kClients = 8;
    Swarm swarm(field.port(), kClients, 24);
    const auto stall = [&](std::chrono::seconds after, std::chrono::seconds length) {
        std::this_thread::sleep_for(after);
        ::kill(pid_t(field.pid()), SIGSTOP);
        std::this_thread::sleep_for(length);
        ::kill(pid_t(field.pid()), SIGCONT);
    };
    stall(4s, 3s);
    stall(3s, 10s);
    QCOMPARE(swarm.endsWell(), QString());
    QVERIFY(field.waitForEvents("disconnected", kClients, 10s));

    const QStringList events = field.events();
    QCOMPARE(events.filter(" (implausible)"), QStringList());
    QCOMPARE(events.filter(" (not a report)"), QStringList());
    QVERIFY(!events.filter(" hit ").isEmpty());
}

QTEST_GUILESS_MAIN(ServerAtScaleTest)
#include "tst_server_at_scale.moc"
