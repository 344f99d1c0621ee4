// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/scoreboard.h"

#include <QString>
#include <cstddef>
#include <string>
#include <vector>

namespace views {

// Every client starts with the same number in its box, so players who forget to change it share
// one and cannot tell which tank is theirs: the views say so, and which numbers are free.

// A number that more than one connected player has, and those players, in the scoreboard's order.
struct SharedNumber {
    std::string number;
    std::vector<game::ConnectionId> players;

    bool operator==(const SharedNumber &) const = default;
};

// The numbers that connected players share, in the scoreboard's order of the first to have each;
// a player before their first report has no number yet, and a leaver shares none.
std::vector<SharedNumber> sharedNumbers(const std::vector<game::ScoreLine> &scoreboard);

// "two players are 1: one of you, change your number", the number as plain text.
QString sharedNumberText(const SharedNumber &shared);

// The `count` smallest whole numbers from 1 that no one on the scoreboard has, whether connected
// or not, so that a newcomer takes none that a leaver may come back with.
std::vector<std::string> freeNumbers(const std::vector<game::ScoreLine> &scoreboard,
                                     std::size_t count);

} // namespace views
