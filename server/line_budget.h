// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "server/serving_rules.h"

#include <chrono>

namespace server {

// The lines that one connection may send: a token bucket that holds `burst` lines when full and
// gains `perSecond` a second.
class LineBudget {
public:
    using Clock = std::chrono::steady_clock;

    LineBudget(LineRate rate, Clock::time_point now);

    // Whether a line that arrives at `now` fits in, and if so takes its place.
    bool take(Clock::time_point now);

private:
    LineRate rate_;
    double lines_;
    Clock::time_point filledAt_;
};

} // namespace server
