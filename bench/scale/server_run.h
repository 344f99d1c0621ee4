// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <map>
#include <optional>

namespace support {
class ServerProcess;
}

namespace bench::scale {

class RepaintWatcher;

// The swarm's first ticks come a second after it starts, and its players connect meanwhile; at
// its end they leave. Repaints are counted in between.
inline constexpr std::chrono::seconds kSteadyFrom{2};
inline constexpr std::chrono::seconds kSteadyUntilEnd{1};

// What one server did while tank-swarm played against it.
struct ServerRun {
    qulonglong linesSent = 0;
    qulonglong linesReceived = 0;
    // The "line" events of each peer, and those that the game noted as implausible; empty for a
    // floor.
    std::map<QString, qulonglong> linesByPeer;
    qulonglong implausible = 0;
    // CPU time over the time the swarm played: 1 is one core busy throughout.
    double cpuShare = 0;
    double peakMiB = 0;
    // With a watcher only: over the steady part of the run.
    std::optional<double> repaintsPerSecond;
    std::optional<std::chrono::milliseconds> longestGap;
};

// What runs beside the swarm, from the moment it starts, for as long as it plays; it closes every
// connection it opened before it returns.
using WhilePlaying = std::function<void(support::ServerProcess &server,
                                        std::chrono::steady_clock::time_point start)>;

// Starts the server, with its arguments, on a loopback port of its own choice, plays `clients`
// clients against it for `seconds`, and waits until it has read every connection to its end (its
// sockets are the ones it had before) before it is stopped. Lines received are the server's
// "line" events, or the count that a floor prints at its end. Throws std::runtime_error when a
// program does not start or ends badly.
ServerRun runAgainst(const QString &server, int clients, std::chrono::seconds seconds,
                     RepaintWatcher *repaints, const QStringList &serverArguments = {},
                     const WhilePlaying &whilePlaying = {});

} // namespace bench::scale
