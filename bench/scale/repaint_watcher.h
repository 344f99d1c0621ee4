// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <sys/types.h>
#include <vector>
#include <xcb/xcb.h>

namespace bench::scale {

// Sees from outside when a program repaints its window: the X server's Damage extension reports
// each change of the window's contents, so the program needs no mode of its own for it. The
// requests of one repaint come in a burst, so changes closer together than a few milliseconds
// count as one repaint.
class RepaintWatcher {
public:
    using Clock = std::chrono::steady_clock;

    // On the display that DISPLAY names.
    RepaintWatcher();

    // Waits until the process has a top-level window on the screen, and watches it from then on.
    // Throws when none shows within the time.
    void watch(pid_t pid, std::chrono::milliseconds timeout);
    // Forgets the repaints so far.
    void restart();
    // Takes in the repaints until then.
    void collectUntil(Clock::time_point deadline);

    std::size_t repaints() const { return repaintTimes_.size(); }
    // The longest time between two repaints that were collected.
    std::chrono::milliseconds longestGap() const;

private:
    std::vector<xcb_window_t> windowsOf(pid_t pid);
    void take(std::uint32_t serverTime);

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection_;
    xcb_window_t root_ = 0;
    std::uint8_t damageEvent_ = 0;
    std::uint32_t damage_ = 0;
    // In the X server's milliseconds, as its events carry them.
    std::vector<std::uint32_t> repaintTimes_;
    std::uint32_t lastChange_ = 0;
};

} // namespace bench::scale
