// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QProcess>
#include <QString>
#include <chrono>

// An X server of the test's own, with no window manager: Xvfb picks a free display number itself
// and tells it once it accepts clients, so that runs beside other X servers cannot collide.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const QString &screen = "1024x768x24");
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // ":N", empty when Xvfb did not come up.
    const QString &name() const { return name_; }
    // Sets DISPLAY to it and the Qt platform to X, for the programs that `process` starts.
    void serve(QProcess &process) const;

    // The shown top-level window of a process, once it has one; 0 when none shows within the time.
    quint32 windowOf(qint64 pid,
                     std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;

private:
    QProcess server_;
    QString name_;
};
