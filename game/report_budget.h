// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <chrono>

namespace game {

// How many reports of one kind a client can send: one a second, from a timer that never runs
// fast. Lines that a stalled event loop held back (the client's, the network's or the server's)
// come close together, so a few may come at once, and on average one every 0.9 s.
class ReportBudget {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    static constexpr int kBurst = 3;
    static constexpr std::chrono::milliseconds kInterval{900};

    // Whether a report at `now` fits the budget; if so, it is spent.
    bool spend(TimePoint now);

private:
    // When the budget is whole again.
    TimePoint wholeAt_ = TimePoint::min();
};

} // namespace game
