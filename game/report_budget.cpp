// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/report_budget.h"

#include <algorithm>

namespace game {

// Each report moves wholeAt_ one interval on from now or from where it was; a report fits while
// that leaves it no more than a burst of intervals ahead.
bool ReportBudget::spend(TimePoint now)
{
    const TimePoint from = std::max(wholeAt_, now);
    if (from + kInterval - now > kBurst * kInterval)
        return false;
    wholeAt_ = from + kInterval;
    return true;
}

} // namespace game
