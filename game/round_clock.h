// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <chrono>
#include <optional>

namespace game {

// When the current round ends, for timed rounds; untimed rounds end only when told. A timed
// round's countdown waits for a player.
class RoundClock {
public:
    using Clock = std::chrono::steady_clock;

    // `length`, when given, is positive.
    explicit RoundClock(std::optional<std::chrono::seconds> length);

    // The countdown begins at `now`, unless it runs already.
    void start(Clock::time_point now);
    // The countdown waits again.
    void stop();

    // When the round ended, if it has by `now`; the next round then runs from that end (or from
    // the last of several ends that `now` has passed).
    std::optional<Clock::time_point> advance(Clock::time_point now);

    // Empty while the countdown waits, and without timed rounds.
    std::optional<Clock::time_point> endsAt() const;
    std::optional<Clock::time_point> startedAt() const { return start_; }
    // The whole length while the countdown waits; never negative; empty without timed rounds.
    std::optional<Clock::duration> timeLeft(Clock::time_point now) const;

private:
    std::optional<std::chrono::seconds> length_;
    std::optional<Clock::time_point> start_;
};

} // namespace game
