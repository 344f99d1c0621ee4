// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "swarm_game_log.h"

#include "referee/game_keeper.h"
#include "swarm/swarm_player.h"
#include "swarm/tick_wheel.h"

#include <string>
#include <vector>

namespace support {

void writeSwarmGameLog(WrittenLog &written, const SwarmGameLog &game)
{
    // Turns a time since the game's start into the log clock in whole milliseconds, truncated: 1.5
    // s after a start S gives S + 1500.
    const auto at = [&game](swarm::TickWheel::Clock::duration sinceStart) {
        return game.start +
               std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
    };
    written.reading = game.start;
    referee::GameKeeper keeper(written.log(), game.roundLength);
    keeper.printStart();

    const auto peerOf = [](std::uint32_t client) {
        return "127.0.0.1:" + std::to_string(40000 + client);
    };
    std::vector<swarm::SwarmPlayer> players;
    for (std::uint32_t client = 0; client < game.players; ++client) {
        written.reading = at(std::chrono::seconds(1) * client / game.players);
        const std::string number = std::to_string(client + 1);
        // Player number k + 1, the point as separator and seed 1, the same as swarmClientOf
        // assumes with its default seed.
        players.emplace_back(std::u16string(number.begin(), number.end()), u'.', 1, client);
        keeper.clientConnected(client + 1, peerOf(client), -1);
    }
    const swarm::TickWheel::Clock::time_point origin{};
    // The first tick falls one period after the origin; take() hands out ticks in due order and
    // the loop stops before any tick due at or after the game's length.
    swarm::TickWheel wheel(game.players, origin + swarm::kTickPeriod);
    while (wheel.nextDue() < origin + game.length) {
        const swarm::TickWheel::Tick tick = wheel.take();
        swarm::SwarmPlayer &player = players[tick.client];
        written.reading = at(tick.due - origin);
        keeper.lineReceived(
            tick.client + 1, peerOf(tick.client),
            {tick.timer == swarm::Timer::Drive ? player.driveTick() : player.flightTick(), false});
    }
    written.reading = at(game.length);
    // Every client leaves at the game's length, in client order, after the last report.
    for (std::uint32_t client = 0; client < game.players; ++client)
        keeper.clientDisconnected(client + 1, peerOf(client), {}, 0);
}

} // namespace support
