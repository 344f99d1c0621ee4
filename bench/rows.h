// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "table.h"

#include <QtGlobal>
#include <vector>

namespace bench {

// The bench's one unit of time: a QElapsedTimer's nanoseconds in milliseconds.
inline double milliseconds(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

// Report numbers beside std::to_chars, over every finite float at a stride and over coordinates
// and angles as the game makes them; building one position report and writing its line to a
// loopback socket, beside a bare send() of the same bytes.
std::vector<Row> reportRows();

// The client's window in a child process against a loopback server of the driver's own: both
// timers for the real ticks, seen from the server; the CPU time meanwhile, and the memory over
// many driven ticks.
std::vector<Row> windowRows();

// The real tank-client beside an empty Qt Widgets window and beside its own window built from
// stock widgets, on the X display in DISPLAY: time from launch until the window is mapped,
// and peak resident memory a few seconds in.
std::vector<Row> launchRows();

// One scoreboard of the game after a flood of leavers with long player numbers, beside one of a
// full field of players.
std::vector<Row> gameRows();

} // namespace bench
