// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/track.h"

#include <chrono>
#include <cstddef>
#include <span>
#include <vector>

namespace game {

// The ways of reading a connection's reports that a real client could have sent, the likeliest
// first. Nothing marks where a line's player number ends, so one line may read in several ways;
// each way that fits a track goes on, and a later line that fits only some of them settles which
// was right. A way that fits the track's player number is likelier than one that changes it; on
// a connection's first line, one that starts where every client's tank starts; then one whose
// player number is digits; then one on the field; then the shortest player number that is not
// empty.
class Tracks {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Enough for the few lines that read in two ways, and a bound for lines made to read in many.
    static constexpr std::size_t kMostKept = 4;

    // Of a connection opened at `openedAt`.
    explicit Tracks(TimePoint openedAt);
    // The one way of reading that `track` is.
    explicit Tracks(Track track);

    // Takes one line, read in each of the given ways. False when no track fits any of them: the
    // line cannot be a real client's, and the tracks stay as they were.
    bool take(std::span<const Reading> readings, TimePoint now);

    const Track &likeliest() const { return tracks_.front(); }
    Track &likeliest() { return tracks_.front(); }

private:
    std::vector<Track> tracks_;
};

} // namespace game
