// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game_log/recording.h"
#include "swarm/summary.h"
#include "swarm/swarm_options.h"

#include <cstdint>

namespace swarm {

// The most connections of the recording that were open at once.
std::uint32_t peakConnections(const game_log::Recording &recording);

// Plays a recorded game against the server of `options` as real clients: a connection for each
// recorded one, opened at its recorded time; each recorded line sent on it at its time, with the
// client's CR LF; the bytes that it had left unended sent without one; then it closes. The
// recorded times are divided by options.speed and counted from the first event. Each line is a
// tick of the summary, due at its time. A line that the system does not take at once waits whole,
// and the connection's later lines wait behind it, as the client's blocking write would have
// them. "New round" has no line on the wire and is left out. Throws std::system_error when the
// event queue fails.
Summary resendLog(const Options &options, const game_log::Recording &recording);

} // namespace swarm
