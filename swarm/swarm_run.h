// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "swarm/summary.h"
#include "swarm/swarm_options.h"

namespace swarm {

// Opens the connections, plays every client until the time is up, closes every connection and
// returns what happened. Running out of descriptors is said on stderr at once; the connections
// not yet opened then count as failed. Throws std::system_error when the event queue fails.
Summary runSwarm(const Options &options);

} // namespace swarm
