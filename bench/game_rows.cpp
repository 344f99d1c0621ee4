// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/game_state.h"
#include "rows.h"

#include <QElapsedTimer>
#include <chrono>
#include <string>

namespace bench {

namespace {

using Clock = game::GameState::Clock;

constexpr int kLeavers = 5000;
constexpr std::size_t kLongNumber = 4096;
constexpr int kPlayers = 64;
// An odd count, so the median is one actual sample.
constexpr int kBuilds = 2001;
// Milliseconds; it is compared with microsecond medians through the factor of 1000 below.
constexpr double kBuildAimMs = 1;

Clock::time_point at(std::chrono::milliseconds since)
{
    // Times count from the clock's epoch, so connection id N acts at N ms.
    return Clock::time_point(since);
}

// Each connection opens, reports its tank once and leaves, a millisecond apart.
void floodWithLeavers(game::GameState &game)
{
    // Every leaver's line starts with the same 4096-digit run ahead of the rest of its tank
    // report.
    const std::string number(kLongNumber, '7');
    for (game::ConnectionId id = 1; id <= kLeavers; ++id) {
        const Clock::time_point now = at(std::chrono::milliseconds(id));
        // Ports 40001 upward give each connection a distinct address.
        game.connectionOpened(id, "192.168.1.77:" + std::to_string(40000 + id), now);
        game.lineReceived(id, number + "048.0 246.0;0.0", false, now);
        game.connectionClosed(id, now);
    }
}

void playersOnTheField(game::GameState &game)
{
    for (game::ConnectionId id = 1; id <= kPlayers; ++id) {
        game.connectionOpened(id, "192.168.1.77:" + std::to_string(40000 + id), at({}));
        // Prefixing the id gives each player a different number; all act at the epoch.
        game.lineReceived(id, std::to_string(id) + "048.0 246.0;0.0", false, at({}));
    }
}

// The median time of one scoreboard, in microseconds.
double scoreboardBuild(const game::GameState &game)
{
    std::vector<double> samples;
    QElapsedTimer clock;
    // One time for every build: 1000 ms after the last leaver, which left at 5000 ms.
    const Clock::time_point now = at(std::chrono::milliseconds(kLeavers + 1000));
    for (int build = 0; build < kBuilds; ++build) {
        clock.start();
        const std::vector<game::ScoreLine> lines = game.scoreboard(now);
        samples.push_back(1000 * milliseconds(clock.nsecsElapsed()));
    }
    return median(samples);
}

} // namespace

std::vector<Row> gameRows()
{
    game::GameState flooded(std::nullopt);
    floodWithLeavers(flooded);
    game::GameState full(std::nullopt);
    playersOnTheField(full);
    const double floodUs = scoreboardBuild(flooded);
    const double fullUs = scoreboardBuild(full);
    // The ratio is flooded time over full-field time, for example 420 us over 300 us giving
    // "1.40x". The verdict passes when the flooded median is under 1000 us.
    return {{"scoreboard after " + std::to_string(kLeavers) + " leavers with " +
                 std::to_string(kLongNumber / 1024) + " KB numbers",
             "median " + fixed(floodUs, 1) + " us",
             std::to_string(kPlayers) + " players on the field: " + fixed(fullUs, 1) + " us",
             fixed(floodUs / fullUs, 2) + "x, " +
                 verdict(floodUs < 1000 * kBuildAimMs, "< " + fixed(kBuildAimMs, 0) + " ms")}};
}

} // namespace bench
