// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/game_state.h"
#include "server/event_printer.h"
#include "server/line_server.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace field {

// The field's side of the game server: it keeps the game that the window shows, and prints every
// event as tank-server does, with a note on each line that is not a report or not a real client's,
// a line for each hit, and the result of each round before the new one.
class GameKeeper final : public server::LineServer::Observer {
public:
    using Clock = game::GameState::Clock;

    // `roundLength` makes every round end on its own after that long; it is positive.
    explicit GameKeeper(std::optional<std::chrono::seconds> roundLength);

    const game::GameState &game() const { return game_; }

    // Every score to zero, at once.
    void startNewRound();
    // Brings the game up to now (a timed round that is over gives way to the next); returns now.
    Clock::time_point advance();

    void clientConnected(server::ClientId id, std::string_view peer, int fd) override;
    void lineReceived(server::ClientId id, std::string_view peer,
                      const server::AssembledLine &line) override;
    void clientDisconnected(server::ClientId id, std::string_view peer, std::string_view unended,
                            int error) override;
    void acceptFailed(int error) override;

private:
    void printAnyNewRound();

    server::EventPrinter printer_;
    game::GameState game_;
    std::uint64_t printedRound_;
};

} // namespace field
