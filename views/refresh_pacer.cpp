// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "views/refresh_pacer.h"

#include <algorithm>

namespace views {

RefreshPacer::RefreshPacer(std::chrono::milliseconds interval, QObject *parent)
    : QObject(parent)
    , interval_(interval)
{
    // The timer is single-shot and request ignores new calls while it runs. So any number of
    // requests before it fires yield one due.
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    // sinceLast_ restarts when due is emitted, so the interval is measured from the last refresh,
    // not from the last request.
    connect(&timer_, &QTimer::timeout, this, [this] {
        sinceLast_.start();
        emit due();
    });
}

void RefreshPacer::request()
{
    if (timer_.isActive())
        return;
    // A pacer that has never fired waits 0. For example, with an interval of 100 ms, 30 ms since
    // the last refresh gives a wait of 70 ms, and 150 ms gives 0.
    const auto wait = sinceLast_.isValid()
                          ? std::max(std::chrono::milliseconds(0),
                                     interval_ - std::chrono::milliseconds(sinceLast_.elapsed()))
                          : std::chrono::milliseconds(0);
    timer_.start(wait);
}

} // namespace views
