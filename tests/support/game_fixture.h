// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/game_state.h"

#include <chrono>
#include <optional>
#include <string>

namespace support {

// A game state and its clock in seconds from the start, with the server's three events.
struct GameFixture {
    using Clock = std::chrono::steady_clock;

    explicit GameFixture(std::optional<std::chrono::seconds> roundLength = std::nullopt,
                         std::chrono::seconds rejoinGrace = std::chrono::seconds(0));

    Clock::time_point at(double seconds) const;

    // From 127.0.0.1, on a port of the connection's own, unless `peer` says otherwise.
    void open(game::ConnectionId id, double seconds = 0, const std::string &peer = {});
    game::LineOutcome send(game::ConnectionId id, const std::string &line, double seconds = 0);
    void close(game::ConnectionId id, double seconds);

    // A connection's tank and score line as the view gets them, if it gets them.
    std::optional<game::TankView> tank(game::ConnectionId id, double seconds = 0) const;
    std::optional<game::ScoreLine> scoreLine(game::ConnectionId id, double seconds = 0) const;

    Clock::time_point start;
    game::GameState state;
};

} // namespace support
