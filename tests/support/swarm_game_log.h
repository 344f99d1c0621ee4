// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "written_log.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace support {

// A game of tank-swarm's players as tank-field logs it, made without sockets or waiting: every
// connection opens in the game's first second and plays as a swarm client (a report at each drive
// and flight tick, the ticks spread over the second), and all close at the end. The field's own
// keeper scores it and prints the log, at the times of a clock that starts at `start`.
struct SwarmGameLog {
    std::uint32_t players;
    std::chrono::seconds length;
    std::optional<std::chrono::seconds> roundLength = std::nullopt;
    std::int64_t start = WrittenLog::kMorning;
};

void writeSwarmGameLog(WrittenLog &written, const SwarmGameLog &game);

} // namespace support
