// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "server/sockets.h"

#include <csignal>

namespace bench::scale {

// What the floors of serving N sockets begin with: a listener on loopback at a port of the
// system's choice, said as the servers say it, and SIGTERM blocked but while they wait, so that
// it cannot slip in before a wait; floorStopped() tells when it came.
struct FloorStart {
    server::Listener listener;
    // The signal mask to wait with.
    sigset_t whileWaiting;
};

FloorStart startFloor();
bool floorStopped();

} // namespace bench::scale
