// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/line_budget.h"

#include <algorithm>

namespace server {

// The bucket starts full, so a new connection may send burst lines at once.
LineBudget::LineBudget(LineRate rate, Clock::time_point now)
    : rate_(rate)
    , lines_(rate.burst)
    , filledAt_(now)
{
}

bool LineBudget::take(Clock::time_point now)
{
    // Refills in proportion to the time passed, capped at burst: at 10 a second, 0.25 s adds 2.5
    // lines. An earlier now changes nothing.
    if (now > filledAt_) {
        const std::chrono::duration<double> since = now - filledAt_;
        lines_ = std::min(rate_.burst, lines_ + since.count() * rate_.perSecond);
        filledAt_ = now;
    }
    // A fraction left over does not pay for a line.
    if (lines_ < 1)
        return false;
    lines_ -= 1;
    return true;
}

} // namespace server
