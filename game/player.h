// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/connection_id.h"
#include "game/flight.h"
#include "game/pose.h"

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
    // The player number of the last report, empty until the first: until then the connection
    // takes no part in the game.
    std::optional<std::string> number{};
    // Set and changed by the reports that read without doubt; it settles the lines that do not.
    std::optional<std::string> settledNumber{};

    std::uint64_t linesReceived = 0;
    std::uint64_t linesNotReports = 0;
    std::uint64_t implausible = 0;
    std::optional<TimePoint> lastLineAt{};
    // Empty while connected.
    std::optional<TimePoint> closedAt{};

    std::uint64_t points = 0;
    std::uint64_t hitsTaken = 0;
    std::optional<TimePoint> lastHitTakenAt{};
    // The connection's first report, which brings its tank onto the field.
    std::optional<TimePoint> firstReportAt{};

    std::optional<Pose> tank{};
    // Until the first tank report, the tank stands where the latest flight was fired from.
    bool tankReported = false;
    std::optional<Flight> flight{};

    bool hasPlayed() const { return number.has_value(); }
    bool isConnected() const { return !closedAt; }
};

// By join number: the order in which the connections were opened.
using Players = std::map<std::uint64_t, Player>;

} // namespace game
