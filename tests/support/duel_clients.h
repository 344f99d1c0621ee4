// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "loopback_server.h"

#include <QElapsedTimer>

namespace support {

// The duel of duel.h, sent by two loopback clients: first the target's tank, then the shooter's.
void placeTheDuelsTanks(LoopbackServer::Peer &shooter, LoopbackServer::Peer &target);

// The duel's shooter fires at its target: the shell steps a second apart, the first at once, but
// not so soon that the last comes within the target's first 3 s on the field, which began with
// `sinceTheTargetCame`. Waits with the event loop running.
void hitTheTarget(LoopbackServer::Peer &shooter, const QElapsedTimer &sinceTheTargetCame);

} // namespace support
