// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/tracks.h"

#include "game/field_edge.h"

#include <algorithm>
#include <array>
#include <utility>

namespace game {

namespace {

bool isDigits(std::string_view number)
{
    // An empty number counts as not digits, so it ranks as unlikely on this field as well as on
    // the emptiness field.
    return !number.empty() &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Lower is likelier. The client's number box suggests digits, and players play on the field,
// mostly.
std::array<std::size_t, 5> unlikeliness(const Track &track, const Reading &reading)
{
    // Cut exactly as Track::after cuts it, so a long number still compares equal to the number the
    // track kept.
    const std::string_view number = reading.player.substr(0, kLongestNumberKept);
    // A track with no number yet has taken no line, so on that first line a reading fits when it
    // starts where every client's tank starts.
    const bool fitsTheTrack =
        track.number() ? *track.number() == number : Track::startsAtTheStart(reading);
    // The arrays compare field by field, and the first difference decides. For example,
    // {0,1,0,0,3} beats {1,0,0,0,1} because fitting the track outranks being digits. The last
    // field prefers the shorter number.
    return {fitsTheTrack ? 0u : 1u, isDigits(number) ? 0u : 1u,
            isOnField(reading.pose.topLeft) ? 0u : 1u, number.empty() ? 1u : 0u, number.size()};
}

} // namespace

Tracks::Tracks(TimePoint openedAt)
    : tracks_{Track(openedAt)}
{
}

Tracks::Tracks(Track track)
    : tracks_{std::move(track)}
{
}

bool Tracks::take(std::span<const Reading> readings, TimePoint now)
{
    std::vector<Track> taken;
    std::vector<const Reading *> order;
    // Each current track, likeliest first, tries every reading in its own order. New tracks
    // therefore stay ranked first by their parent track and then by how likely the reading is.
    for (const Track &track : tracks_) {
        order.clear();
        for (const Reading &reading : readings)
            order.push_back(&reading);
        std::stable_sort(order.begin(), order.end(), [&](const Reading *a, const Reading *b) {
            return unlikeliness(track, *a) < unlikeliness(track, *b);
        });
        for (const Reading *reading : order) {
            // Once kMostKept tracks are taken, every later attempt breaks at once, so the rest are
            // dropped.
            if (taken.size() == kMostKept)
                break;
            if (std::optional<Track> next = track.after(*reading, now))
                taken.push_back(std::move(*next));
        }
    }
    // tracks_ is never emptied: the constructors put one track in, and a line that fits nothing
    // leaves the old tracks in place. That keeps likeliest()'s front() valid.
    if (taken.empty())
        return false;
    tracks_ = std::move(taken);
    return true;
}

} // namespace game
