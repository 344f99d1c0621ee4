// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "duel_clients.h"

#include "duel.h"

#include <QTest>
#include <algorithm>
#include <string>

namespace support {

namespace {

void sendReport(LoopbackServer::Peer &peer, const char *line)
{
    peer.send(std::string(line) + "\r\n");
}

} // namespace

void placeTheDuelsTanks(LoopbackServer::Peer &shooter, LoopbackServer::Peer &target)
{
    sendReport(target, duel::kTargetTank);
    sendReport(shooter, duel::kShooterTank);
}

void hitTheTarget(LoopbackServer::Peer &shooter, const QElapsedTimer &sinceTheTargetCame)
{
    // The last step 3.2 s after the target came at the soonest: its first 3 s, with time to spare.
    qint64 atMs = std::max<qint64>(sinceTheTargetCame.elapsed(), 3200 - 2000);
    for (const char *step : duel::kShellSteps) {
        QTest::qWait(int(std::max<qint64>(0, atMs - sinceTheTargetCame.elapsed())));
        sendReport(shooter, step);
        atMs += 1000;
    }
}

} // namespace support
