// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "views/scoreboard_ranks.h"

#include <optional>

namespace views {

std::vector<int> scoreboardRanks(const std::vector<game::ScoreLine> &lines)
{
    std::vector<int> ranks;
    ranks.reserve(lines.size());
    // connectedBefore counts connected lines only, so leavers take no place in the ranking.
    int connectedBefore = 0;
    int rank = 0;
    std::optional<decltype(game::ScoreLine::points)> rankedPoints;
    for (const game::ScoreLine &line : lines) {
        if (!line.connected) {
            ranks.push_back(0);
            continue;
        }
        // A new rank starts whenever the points differ from the last connected line's. For
        // example, connected lines with 5, 5, 3 points give 1, 1, 3. A leaver between them gets 0
        // and does not break the tie.
        if (line.points != rankedPoints) {
            rank = connectedBefore + 1;
            rankedPoints = line.points;
        }
        ranks.push_back(rank);
        ++connectedBefore;
    }
    return ranks;
}

} // namespace views
