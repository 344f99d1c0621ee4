// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// What the network feeds a game server, from arbitrary input: the bytes of a few connections, in
// pieces, through the line assembler into the game model (whose report reader reads each line),
// with connections opening and closing, time passing and rounds restarting between them. Only the
// model's public calls are used; the sanitizers and the model's own checks find the faults.
//
// Input: a script of steps. Each step's first byte picks what it does: open a connection, close
// one (the next byte picks which), let time pass (the next byte, in tens of milliseconds), start
// a new round, or feed a connection (the next byte picks which, the one after says how many bytes
// follow, up to the end).

#include "game/game_state.h"
#include "server/line_assembler.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>

namespace {

using game::GameState;

constexpr std::size_t kMostConnections = 8;

struct Script {
    const std::uint8_t *at;
    const std::uint8_t *end;

    bool done() const { return at == end; }
    std::uint8_t next() { return done() ? 0 : *at++; }
};

// Reads everything a window or a scoreboard would, so that those paths run too.
void look(const GameState &game, GameState::Clock::time_point now)
{
    [[maybe_unused]] const auto tanks = game.tanks(now);
    [[maybe_unused]] const auto shells = game.shells(now);
    [[maybe_unused]] const auto hits = game.recentHits(now);
    [[maybe_unused]] const auto board = game.scoreboard(now);
    [[maybe_unused]] const auto change = game.nextTimedChange(now);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Script script{data, data + size};
    auto now = GameState::Clock::time_point(std::chrono::hours(1));
    // Timed rounds when the first byte is odd, so that both kinds of game run.
    const bool timed = script.next() % 2 == 1;
    GameState game(timed ? std::optional(std::chrono::seconds(2)) : std::nullopt);
    std::map<game::ConnectionId, server::LineAssembler> open;
    game::ConnectionId nextId = 1;

    while (!script.done()) {
        const std::uint8_t step = script.next();
        switch (step % 5) {
        case 0:
            if (open.size() < kMostConnections) {
                open.emplace(nextId, server::LineAssembler());
                game.connectionOpened(nextId, "192.168.1." + std::to_string(nextId) + ":4000", now);
                ++nextId;
            }
            break;
        case 1: {
            const game::ConnectionId id = script.next() % nextId;
            open.erase(id);
            game.connectionClosed(id, now);
            break;
        }
        case 2:
            now += std::chrono::milliseconds(10 * script.next());
            game.advanceTo(now);
            break;
        case 3:
            game.newRound(now);
            break;
        default: {
            const game::ConnectionId id = script.next() % nextId;
            std::size_t length = script.next();
            length = std::min<std::size_t>(length, std::size_t(script.end - script.at));
            const std::string_view bytes(reinterpret_cast<const char *>(script.at), length);
            script.at += length;
            const auto found = open.find(id);
            if (found == open.end())
                break;
            found->second.feed(bytes, [&](const server::AssembledLine &line) {
                game.lineReceived(id, line.text, line.cut, now);
            });
            break;
        }
        }
        look(game, now);
    }
    return 0;
}
