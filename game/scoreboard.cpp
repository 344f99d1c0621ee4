// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/scoreboard.h"

#include <algorithm>

namespace game {

// The time since the player's last line is measured from the caller's `now`, so all lines built
// with one `now` share one reference time.
ScoreLine scoreLine(const Player &player, std::chrono::steady_clock::time_point now)
{
    std::optional<std::chrono::steady_clock::duration> sinceLastLine;
    // Left empty while the player has sent no line yet, rather than showing a time since nothing.
    if (player.lastLineAt)
        sinceLastLine = now - *player.lastLineAt;
    return {player.id,          player.shown().number(), player.colour,
            player.peer,        player.linesReceived,    player.linesNotReports,
            player.implausible, sinceLastLine,           player.points,
            player.hitsTaken,   player.isConnected(),    player.closedAt};
}

void sortForScoreboard(std::vector<ScoreLine> &lines)
{
    // A stable sort, not std::sort: lines with equal keys keep the order they came in, which the
    // header gives as the join order.
    std::stable_sort(lines.begin(), lines.end(), [](const ScoreLine &a, const ScoreLine &b) {
        // Being connected outranks points: a connected line with 0 points comes before a departed
        // one with 9.
        if (a.connected != b.connected)
            return a.connected;
        return a.points > b.points;
    });
}

} // namespace game
