// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "loopback_server.h"

#include <QElapsedTimer>
#include <initializer_list>
#include <utility>

namespace support {

// A line at each of its times, in milliseconds since `since` began: a client's timers. Waits with
// the event loop running.
using TimedLine = std::pair<qint64, const char *>;
void sendOnTime(LoopbackServer::Peer &peer, const QElapsedTimer &since,
                std::initializer_list<TimedLine> lines);

} // namespace support
