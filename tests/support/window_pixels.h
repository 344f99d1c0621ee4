// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QImage>
#include <chrono>

namespace support {

// Another program's window on the X server that DISPLAY names, as a user sees it.

// The shown top-level window of a process, once it has one; 0 when none shows within the time.
quint32 shownWindowOf(qint64 pid, std::chrono::milliseconds timeout = std::chrono::seconds(30));

// What the X server shows of the window, read from the server itself. An empty image when the
// window cannot be read (gone, unmapped, or reaching beyond the screen).
QImage windowPixels(quint32 window);

} // namespace support
