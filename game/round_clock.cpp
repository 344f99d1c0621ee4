// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/round_clock.h"

#include <algorithm>
#include <cassert>

namespace game {

RoundClock::RoundClock(std::optional<std::chrono::seconds> length)
    : length_(length)
{
    // A zero length would divide by zero in advance().
    assert(!length_ || length_->count() > 0);
}

void RoundClock::start(Clock::time_point now)
{
    // A countdown that already runs keeps its start, so a later report does not push the end back.
    if (length_ && !start_)
        start_ = now;
}

void RoundClock::stop()
{
    start_.reset();
}

std::optional<RoundClock::Clock::time_point> RoundClock::advance(Clock::time_point now)
{
    const std::optional<Clock::time_point> end = endsAt();
    if (!end || now < *end)
        return std::nullopt;
    *start_ += (now - *start_) / *length_ * *length_;
    return end;
}

std::optional<RoundClock::Clock::time_point> RoundClock::endsAt() const
{
    if (!start_)
        return std::nullopt;
    return *start_ + *length_;
}

std::optional<RoundClock::Clock::duration> RoundClock::timeLeft(Clock::time_point now) const
{
    if (!length_)
        return std::nullopt;
    const std::optional<Clock::time_point> end = endsAt();
    if (!end)
        return *length_;
    // Zero when `now` is past the end but advance() has not yet run.
    return std::max(Clock::duration::zero(), *end - now);
}

} // namespace game
