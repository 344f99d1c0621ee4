// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QProcess>

namespace support {

// Gives the process this process's environment as a machine without a display has it: no
// DISPLAY, no WAYLAND_DISPLAY, and Qt told to use X, so that a program that tries to open a
// window fails instead of drawing offscreen.
void runWithoutDisplay(QProcess &process);

} // namespace support
