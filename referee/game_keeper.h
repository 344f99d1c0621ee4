// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/game_state.h"
#include "game_log/event_log.h"
#include "game_log/event_printer.h"
#include "server/line_server.h"

#include <chrono>
#include <optional>

namespace referee {

// The field's side of the game server: it keeps the game that the window shows, and prints every
// event as tank-server does, with a note on each line that is not a report or not a real client's,
// a line for each hit, and the result of each round before the new one. The game sees each event
// at the time that its lines carry, so that a replay of the log that feeds the same events to
// another keeper recomputes the same game and prints the same lines. A copy is the game at that
// moment, printing to the same log.
class GameKeeper final : public server::LineServer::Observer {
public:
    using Clock = game::GameState::Clock;

    // The game starts at the log's now(). `roundLength` makes every round end on its own after
    // that long, counted from the first report; it is positive. A player who comes back within
    // `rejoinGrace` of leaving takes their place back (GameState); zero turns that off.
    GameKeeper(game_log::EventLog &log, std::optional<std::chrono::seconds> roundLength,
               std::chrono::seconds rejoinGrace = std::chrono::seconds(0));

    const game::GameState &game() const { return game_; }

    // The line that names what a replay needs to know from the start (the program, its version,
    // how rounds end, the rejoin grace), at the time the game started.
    void printStart() const;
    // The round's result, then every score to zero, at once.
    void startNewRound();
    // The log's last line, why the server stops, after the game is brought up to now, so that a
    // round that ended before it has its lines before it, as in a replay of the log.
    void printStopped(std::string_view event);
    // Brings the game up to the log's now(): a timed round that is over by then gives way to the
    // next, its result printed at the time it ended. Returns that now.
    Clock::time_point advance();

    void clientConnected(server::ClientId id, std::string_view peer, int fd) override;
    void lineReceived(server::ClientId id, std::string_view peer,
                      const server::AssembledLine &line) override;
    void clientDisconnected(server::ClientId id, std::string_view peer, std::string_view unended,
                            int error) override;
    void linesDropped(server::ClientId id, std::string_view peer, std::uint64_t count) override;
    void acceptFailed(int error) override;
    void connectionRefused(std::string_view peer, std::string_view reason) override;
    void refusalsCounted(std::string_view address, std::string_view reason,
                         std::uint64_t count) override;

private:
    Clock::time_point advanceTo(game_log::LogTime at);
    void printRoundOver(game_log::LogTime at);

    game_log::EventLog *log_;
    game_log::EventPrinter printer_;
    game_log::LogTime startedAt_;
    std::optional<std::chrono::seconds> roundLength_;
    std::chrono::seconds rejoinGrace_;
    game::GameState game_;
};

} // namespace referee
