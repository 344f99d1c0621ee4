// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <sys/types.h>

namespace support {

// A private X display, with no window manager, for the windows that a test or a benchmark runs:
// in DISPLAY while this lives, with Qt's X11 platform chosen whatever the caller's setting, for
// this process and the programs it starts. Xvfb picks a free display number itself and tells it
// once it is ready, so that runs beside other X servers cannot collide.
class PrivateDisplay {
public:
    // Throws when Xvfb does not come up.
    PrivateDisplay();
    // Ended with SIGTERM, so that it removes its socket and lock.
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay &) = delete;
    PrivateDisplay &operator=(const PrivateDisplay &) = delete;

private:
    pid_t server_ = -1;
};

} // namespace support
