// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/connection_id.h"
#include "game/tracks.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace game {

// A tank cannot be hit for this long after its player's first report.
inline constexpr std::chrono::seconds kSpawnProtectedFor{3};

// One player on one connection; a player who comes back to their place has it on the new one.
struct Player {
    using TimePoint = std::chrono::steady_clock::time_point;

    ConnectionId id;
    // The peer's address and port, "a.b.c.d:port".
    std::string peer;
    // When the connection opened.
    TimePoint openedAt;
    // Index into kPlayerColours.
    int colour;
    // What its reports say; the field shows the likeliest reading.
    Tracks tracks;

    std::uint64_t linesReceived = 0;
    std::uint64_t linesNotReports = 0;
    std::uint64_t implausible = 0;
    std::optional<TimePoint> lastLineAt{};
    // Empty while connected.
    std::optional<TimePoint> closedAt{};

    std::uint64_t points = 0;
    std::uint64_t hitsTaken = 0;
    std::optional<TimePoint> lastHitTakenAt{};
    // The player's first report, which brought their tank onto the field.
    std::optional<TimePoint> firstReportAt{};

    const Track &shown() const { return tracks.likeliest(); }
    // Until its first report the connection takes no part in the game.
    bool hasPlayed() const { return shown().number().has_value(); }
    bool isConnected() const { return !closedAt; }
    bool isSpawnProtected(TimePoint now) const
    {
        return firstReportAt && now - *firstReportAt < kSpawnProtectedFor;
    }
};

// By join number: the order in which the connections were opened.
using Players = std::map<std::uint64_t, Player>;

} // namespace game
