// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "field/game_views.h"
#include "game/connection_id.h"

#include <QString>
#include <map>
#include <vector>

namespace web {

// The field as the page draws it: where each thing is drawn, in field pixels to a tenth, and
// each player once, with the texts that the window shows for them. Every tank and shell belongs
// to a player on the scoreboard.
struct TankMark {
    // The tank's centre, or the nearest point of the edge while it is off the field.
    double x;
    double y;
    double angle;
    bool onField;
    bool recentlyHit;

    bool operator==(const TankMark &) const = default;
};

struct ShellMark {
    // The centre of the shell's box.
    double x;
    double y;
    double angle;

    bool operator==(const ShellMark &) const = default;
};

struct PlayerMark {
    // As the scoreboard shows the player, and as the label beside the tank.
    QString name;
    QString label;
    int colour;
    int points;
    int hitsTaken;
    bool connected;

    bool operator==(const PlayerMark &) const = default;
};

// One line of the scoreboard, in its order; rank 0 for a player who has left.
struct Placing {
    game::ConnectionId id;
    int rank;

    bool operator==(const Placing &) const = default;
};

struct HitMark {
    double x;
    double y;
    int shooterColour;

    bool operator==(const HitMark &) const = default;
};

struct Snapshot {
    std::map<game::ConnectionId, TankMark> tanks;
    std::map<game::ConnectionId, ShellMark> shells;
    std::map<game::ConnectionId, PlayerMark> players;
    std::vector<Placing> placings;
    std::vector<HitMark> hits;
    // Empty without timed rounds.
    QString countdown;
    int connectedCount = 0;

    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshotOf(const field::GameViews &views);

// Down the scoreboard's order: players with equal points share a rank, and the next rank counts
// every connected player before it (1, 1, 3); a player who has left has none.
std::vector<Placing> placingsOf(const std::vector<game::ScoreLine> &scoreboard);

} // namespace web
