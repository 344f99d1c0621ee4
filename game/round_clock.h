// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <chrono>
#include <optional>

namespace game {

// When the current round ends, for timed rounds; untimed rounds end only when told.
class RoundClock {
public:
    using Clock = std::chrono::steady_clock;

    // `length`, when given, is positive.
    RoundClock(std::optional<std::chrono::seconds> length, Clock::time_point start);

    // Whether the round has ended by `now`; if so, the next round runs from that end (or from
    // the last of several ends that `now` has passed).
    bool advance(Clock::time_point now);
    void restart(Clock::time_point now);

    std::optional<Clock::time_point> endsAt() const;
    // Never negative.
    std::optional<Clock::duration> timeLeft(Clock::time_point now) const;

private:
    std::optional<std::chrono::seconds> length_;
    Clock::time_point start_;
};

} // namespace game
