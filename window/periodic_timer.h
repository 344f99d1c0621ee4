// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

namespace window {

// A periodic timer with an enabled flag. Enabling a disabled timer starts a new period; enabling
// an enabled one keeps its schedule; disabling stops every further tick at once.
class PeriodicTimer : public QObject {
    Q_OBJECT

public:
    PeriodicTimer(std::chrono::milliseconds interval, QObject *parent);

    bool isEnabled() const { return timer_.isActive(); }
    void setEnabled(bool enabled);

signals:
    void tick();

private:
    QTimer timer_;
};

} // namespace window
