// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/connection_id.h"
#include "game/field.h"
#include "game/flight.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace game {

// One connection, which is one player.
struct Player {
    using TimePoint = std::chrono::steady_clock::time_point;

    ConnectionId id;
    // The peer's address and port, "a.b.c.d:port".
    std::string peer;
    // Index into kPlayerColours.
    int colour;
    // Set and changed by reports that read without doubt; empty until the first one.
    std::optional<std::string> number{};

    std::uint64_t linesReceived = 0;
    std::uint64_t linesNotReports = 0;
    std::optional<TimePoint> lastLineAt{};
    // Empty while connected.
    std::optional<TimePoint> closedAt{};

    int points = 0;
    int hitsTaken = 0;
    std::optional<TimePoint> lastHitTakenAt{};

    std::optional<Pose> tank{};
    // Until the first tank report, the tank stands where the latest flight was fired from.
    bool tankReported = false;
    std::optional<Flight> flight{};

    // A connection becomes a player in the game with its first report that reads without doubt.
    bool hasPlayed() const { return number.has_value(); }
    bool isConnected() const { return !closedAt; }
};

// By join number: the order in which the connections were opened.
using Players = std::map<std::uint64_t, Player>;

} // namespace game
