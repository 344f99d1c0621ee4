// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/connection_id.h"
#include "views/game_views.h"

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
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
    std::uint64_t points;
    std::uint64_t hitsTaken;
    bool connected;
    // When the player left, as the window shows it; empty while connected.
    QString left;
    // Plays from a browser's seat.
    bool onBrowser;

    bool operator==(const PlayerMark &) const = default;
};

struct HitMark {
    // Which hit it is, as the game numbers its hits.
    std::uint64_t sequence;
    double x;
    double y;
    int shooterColour;

    bool operator==(const HitMark &) const = default;
};

// A player of the round that ended, as its result names them.
struct ResultMark {
    QString name;
    int colour;
    std::uint64_t points;
    bool winner;

    bool operator==(const ResultMark &) const = default;
};

// The round that ended: its title as the window words it, and every player who played, in the
// scoreboard's order.
struct ResultShown {
    QString title;
    std::vector<ResultMark> players;

    bool operator==(const ResultShown &) const = default;
};

// Players who share a number: what to tell them, and who they are.
struct SharedMark {
    QString text;
    std::vector<game::ConnectionId> players;

    bool operator==(const SharedMark &) const = default;
};

struct Snapshot {
    std::map<game::ConnectionId, TankMark> tanks;
    std::map<game::ConnectionId, ShellMark> shells;
    std::map<game::ConnectionId, PlayerMark> players;
    // The scoreboard's order.
    std::vector<game::ConnectionId> order;
    // Oldest first.
    std::vector<HitMark> hits;
    // Empty without timed rounds.
    QString countdown;
    int connectedCount = 0;
    // The round that ended, while it shows.
    std::optional<ResultShown> result;
    // What a newcomer does to join, with the numbers that are free.
    QString joinSteps;
    // In the scoreboard's order of the first player of each.
    std::vector<SharedMark> sharedNumbers;
    // How a replay plays, "Replay · paused"; empty in a live game.
    QString playback;

    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshotOf(const views::GameViews &views);
} // namespace web
