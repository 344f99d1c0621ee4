// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "client_logic/periodic_schedule.h"

#include <QObject>
#include <QTimer>
#include <chrono>

namespace window {

// A periodic timer with an enabled flag, whose ticks come from Qt's event loop on the schedule of
// the client's timers: enabling a disabled timer starts a new period; enabling an enabled one
// keeps its schedule; disabling stops every further tick at once.
class PeriodicTimer : public QObject {
    Q_OBJECT

public:
    PeriodicTimer(std::chrono::milliseconds interval, QObject *parent);

    bool isEnabled() const { return schedule_.isEnabled(); }
    void setEnabled(bool enabled);

signals:
    void tick();

private:
    // Wakes at the next tick's time, or not at all while disabled.
    void arm();
    void serveDue();

    client_logic::PeriodicSchedule schedule_;
    QTimer wake_;
};

} // namespace window
