// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game_fixture.h"

#include <algorithm>

namespace support {

// start is value-initialised to the clock's epoch, not to now, so every time the fixture hands to
// the state is a fixed offset from it and runs repeat exactly.
GameFixture::GameFixture(std::optional<std::chrono::seconds> roundLength,
                         std::chrono::seconds rejoinGrace)
    : start()
    , state(roundLength, rejoinGrace)
{
}

GameFixture::Clock::time_point GameFixture::at(double seconds) const
{
    // Fractions of a second are kept down to the clock's tick: at(1.5) is start plus 1.5 s,
    // converted to steady_clock's duration by duration_cast.
    return start +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void GameFixture::open(game::ConnectionId id, double seconds, const std::string &peer)
{
    state.connectionOpened(id, peer.empty() ? "127.0.0.1:" + std::to_string(40000 + id) : peer,
                           at(seconds));
}

game::LineOutcome GameFixture::send(game::ConnectionId id, const std::string &line, double seconds)
{
    return state.lineReceived(id, line, false, at(seconds));
}

void GameFixture::close(game::ConnectionId id, double seconds)
{
    state.connectionClosed(id, at(seconds));
}

std::optional<game::TankView> GameFixture::tank(game::ConnectionId id, double seconds) const
{
    // The whole tank list is built for that moment and searched by id; a connection without a tank
    // gives nullopt.
    const std::vector<game::TankView> tanks = state.tanks(at(seconds));
    const auto found = std::find_if(tanks.begin(), tanks.end(),
                                    [id](const game::TankView &tank) { return tank.id == id; });
    return found == tanks.end() ? std::nullopt : std::optional(*found);
}

std::optional<game::ScoreLine> GameFixture::scoreLine(game::ConnectionId id, double seconds) const
{
    // The same lookup over the scoreboard at that moment; an id with no line gives nullopt.
    const std::vector<game::ScoreLine> lines = state.scoreboard(at(seconds));
    const auto found = std::find_if(lines.begin(), lines.end(),
                                    [id](const game::ScoreLine &line) { return line.id == id; });
    return found == lines.end() ? std::nullopt : std::optional(*found);
}

} // namespace support
