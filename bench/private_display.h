// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QProcess>

namespace bench {

// A private X display for the windows that a benchmark runs, in DISPLAY while this lives, with
// Qt's X11 platform chosen whatever the caller's setting. Xvfb picks a free display number itself
// and tells it once it is ready, so that runs beside other X servers cannot collide.
class PrivateDisplay {
public:
    PrivateDisplay();
    // Ended with SIGTERM rather than QProcess's SIGKILL, so that it removes its socket and lock.
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay &) = delete;
    PrivateDisplay &operator=(const PrivateDisplay &) = delete;

private:
    QProcess server_;
};

} // namespace bench
