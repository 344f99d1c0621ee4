// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server_run.h"

#include "process_status.h"
#include "repaint_watcher.h"
#include "server_process.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <stdexcept>

using support::ServerProcess;

namespace bench::scale {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Passed to the repaint watcher together with the server's pid, and only when a watcher is given.
constexpr auto kWindowLimit = 15s;
// Bounds two waits: the polling in waitUntilDrained, and the time the swarm gets beyond its played
// seconds to exit.
constexpr auto kDrainLimit = 30s;

void fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

// Takes the first "name: digits" in the text, with the name escaped so that its characters match
// literally; for example, "lines sent: 4200" gives 4200. If the figure is missing, it throws with
// the whole text. Digits too large for qulonglong come back as 0, as toULongLong reports failure.
qulonglong figureAfter(const QString &text, const QString &name)
{
    const QRegularExpression figure(QRegularExpression::escape(name) + R"(: (\d+))");
    const QRegularExpressionMatch match = figure.match(text);
    if (!match.hasMatch())
        fail("no \"" + name + "\" in: " + text);
    return match.captured(1).toULongLong();
}

// Every client has closed, and the server has read each connection to its end and let it go. Its
// sockets tell, not all of its descriptors: Qt's painting threads hold one each, and end only
// after half a minute idle.
void waitUntilDrained(ServerProcess &server, const std::vector<int> &idleSockets)
{
    const auto deadline = Clock::now() + kDrainLimit;
    // Exact equality with the list taken before the swarm started means every connection socket
    // has gone. The list is polled every 20 ms until kDrainLimit passes.
    while (support::openSockets(pid_t(server.pid())) != idleSockets) {
        if (Clock::now() > deadline)
            fail("the server still holds connections after the swarm ended");
        QThread::msleep(20);
    }
}

// An event with ` line "` after a non-empty prefix counts one line for the peer named by that
// prefix; "a1 line \"...\"" adds one to linesByPeer["a1"]. A "lines received: N" event replaces
// the running count with N.
void countLines(ServerProcess &server, ServerRun &run)
{
    for (const QString &event : server.events()) {
        if (const qsizetype at = event.indexOf(" line \""); at > 0) {
            ++run.linesReceived;
            ++run.linesByPeer[event.left(at)];
            if (event.endsWith(" (implausible)"))
                ++run.implausible;
        } else if (event.startsWith("lines received: ")) {
            run.linesReceived = figureAfter(event, "lines received");
        }
    }
}

} // namespace

ServerRun runAgainst(const QString &program, int clients, std::chrono::seconds seconds,
                     RepaintWatcher *repaints, const QStringList &serverArguments,
                     const WhilePlaying &whilePlaying)
{
    // A port of 0 means the server never came up.
    ServerProcess server(program, serverArguments);
    if (server.port() == 0)
        fail(program + " did not start");
    const auto pid = pid_t(server.pid());
    if (repaints)
        repaints->watch(pid, kWindowLimit);
    // The baseline that waitUntilDrained compares against, taken before any client connects.
    const std::vector<int> idleSockets = support::openSockets(pid);
    // Subtracted later, so the server's start-up CPU time is left out of cpuShare.
    const auto cpuBefore = support::cpuTime(pid);

    QProcess swarm;
    // The swarm's stderr passes through to ours, while stdout stays buffered for the summary read
    // after it ends.
    swarm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    swarm.start(TANK_SWARM_PATH,
                {"--clients", QString::number(clients), "--seconds",
                 QString::number(seconds.count()), "--port", QString::number(server.port())});
    QElapsedTimer played;
    played.start();
    const auto start = Clock::now();
    // The first collect passes over the connecting phase, restart drops what it counted, and the
    // second collect counts up to one second before the end. With 10 s, this counts from 2 s to 9
    // s.
    if (repaints) {
        repaints->collectUntil(start + kSteadyFrom);
        repaints->restart();
        repaints->collectUntil(start + seconds - kSteadyUntilEnd);
    }
    if (whilePlaying)
        whilePlaying(server, start);
    ServerRun run;
    if (repaints) {
        // The length of the counted window, e.g. 10 - 1 - 2 = 7 s.
        const std::chrono::duration<double> steady = seconds - kSteadyUntilEnd - kSteadyFrom;
        run.repaintsPerSecond = double(repaints->repaints()) / steady.count();
        run.longestGap = repaints->longestGap();
    }
    // What runs beside the swarm may have seen it end already, which waitForFinished() does not
    // tell from a swarm that never ends.
    if (swarm.state() != QProcess::NotRunning &&
        !swarm.waitForFinished(int(std::chrono::milliseconds(seconds + kDrainLimit).count())))
        fail("tank-swarm did not end");
    const double playedSeconds = double(played.elapsed()) / 1000;
    const QString summary = QString::fromUtf8(swarm.readAllStandardOutput());
    // A crash or a nonzero exit fails with the swarm's summary attached.
    if (swarm.exitStatus() != QProcess::NormalExit || swarm.exitCode() != 0)
        fail("tank-swarm did not make and keep every connection:\n" + summary);

    // Draining first means the CPU time the server spends reading the last lines is still counted.
    waitUntilDrained(server, idleSockets);
    const auto cpu = support::cpuTime(pid) - cpuBefore;
    // For example, 3 s of CPU over 10 s played gives 0.3.
    run.cpuShare = std::chrono::duration<double>(cpu).count() / playedSeconds;
    run.peakMiB = double(support::peakResidentKiB(pid)) / 1024;
    server.process().terminate();
    if (!server.process().waitForFinished(5000))
        fail(program + " did not stop on SIGTERM");
    // The swarm's own count, parsed from its stdout summary.
    run.linesSent = figureAfter(summary, "lines sent");
    // This runs after the server has stopped, so a floor's closing count is already among the
    // events.
    countLines(server, run);
    return run;
}

} // namespace bench::scale
