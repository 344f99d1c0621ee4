// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "web/snapshot.h"

#include <QString>

namespace web {

// The frames that the page reads, one JSON object each, kept short: a player's texts go only
// when they change, and every thing is an array of its values.
//
//   "t":  tanks that came or changed, [id, x, y, angle, flags] (flags: 1 on the field,
//         2 recently hit); "tx": ids of tanks gone
//   "s":  shells that came or moved, [id, x, y, angle]; "sx": ids of shells gone
//   "p":  players who came or changed, [id, name, label, colour, points, hits taken, connected,
//         the time they left ("" while connected)], and a last 1 for a player who plays from a
//         browser's seat; the page ranks them from their points and
//         order, since a rank sent with each player would send most of them again at each point
//         scored;
//         "px": ids of players gone
//   "o":  the scoreboard's order, as moves [place, id] to make in turn: the player goes to that
//         place (from the top, 0 first), from wherever it was; players gone leave it
//   "h":  hits that came, [x, y, shooter's colour], oldest first; "hd": how many of the oldest
//         hits went, before those came
//   "r":  the countdown's text, "" without timed rounds
//   "c":  the number of connected players
//   "w":  the round that ended, while its result shows: [title, players], the title as the window
//         words it ("3 wins with 1 point") and [name, colour, points, winner (1 or 0)] for each
//         player who played, in the scoreboard's order; null when none shows
//   "j":  what a newcomer does to join, naming numbers that nobody has
//   "n":  numbers that connected players share, [text, id, id, ...] each: what to tell them
//         ("two players are 1: one of you, change your number") and who they are, in the
//         scoreboard's order of the first of each
//   "rp": how a replay plays, "Replay · paused" or "Replay · 2×"; "" in a live game
//
// A full frame has "full": 1 and every key: it replaces what the page had. A change frame holds
// the keys that differ from the frame before.
QString fullFrame(const Snapshot &snapshot);

// Empty when nothing changed.
QString changeFrame(const Snapshot &before, const Snapshot &after);

} // namespace web
