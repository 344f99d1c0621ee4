// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/round_clock.h"

#include <algorithm>
#include <cassert>

namespace game {

RoundClock::RoundClock(std::optional<std::chrono::seconds> length, Clock::time_point start)
    : length_(length)
    , start_(start)
{
    assert(!length_ || length_->count() > 0);
}

bool RoundClock::advance(Clock::time_point now)
{
    if (!length_ || now < start_ + *length_)
        return false;
    start_ += (now - start_) / *length_ * *length_;
    return true;
}

void RoundClock::restart(Clock::time_point now)
{
    start_ = now;
}

std::optional<RoundClock::Clock::time_point> RoundClock::endsAt() const
{
    if (!length_)
        return std::nullopt;
    return start_ + *length_;
}

std::optional<RoundClock::Clock::duration> RoundClock::timeLeft(Clock::time_point now) const
{
    const std::optional<Clock::time_point> end = endsAt();
    if (!end)
        return std::nullopt;
    return std::max(Clock::duration::zero(), *end - now);
}

} // namespace game
