// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/report_budget.h"

#include <algorithm>

namespace game {

namespace {

using namespace std::chrono_literals;

// A tick's period, and how much later than its due time a tick may come (a late one, just before
// the next).
constexpr auto kTickPeriod = 1s;
constexpr auto kTickLateness = 500ms;

} // namespace

ReportBudget::ReportBudget(TimePoint openedAt)
    : wholeAt_(openedAt)
{
}

std::int64_t ReportBudget::mostStepsBy(TimePoint now) const
{
    if (!lastTickAt_ || now <= *lastTickAt_)
        return 1;
    return std::max<std::int64_t>(1, (now - *lastTickAt_ + kTickLateness) / kTickPeriod);
}

// Each report moves wholeAt_ one interval on from where it was, or from as far back as held-back
// lines reach; a report fits while that leaves it no more than a burst of intervals ahead of now.
bool ReportBudget::spend(TimePoint now, std::int64_t steps)
{
    const TimePoint from = std::max(wholeAt_, now - kHeldBackSeconds * std::chrono::seconds(1));
    if (from + kInterval - now > kBurst * kInterval)
        return false;
    wholeAt_ = from + kInterval;
    // Each step took a tick, a period after the one before; none came after now.
    lastTickAt_ = lastTickAt_ ? std::min(now, *lastTickAt_ + steps * kTickPeriod) : now;
    return true;
}

} // namespace game
