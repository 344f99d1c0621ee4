// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "timed_lines.h"

#include <QTest>
#include <algorithm>

namespace support {

void sendOnTime(LoopbackServer::Peer &peer, const QElapsedTimer &since,
                std::initializer_list<TimedLine> lines)
{
    for (const auto &[atMs, line] : lines) {
        QTest::qWait(int(std::max<qint64>(0, atMs - since.elapsed())));
        peer.send(line);
    }
}

} // namespace support
