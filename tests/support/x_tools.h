// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace support {

// Runs one of the X tools (xdotool, wmctrl) to its end and gives what it printed, trimmed; empty
// when it did not end within 20 s.
QByteArray runXTool(const QString &program, const QStringList &arguments);

// A left click at (x, y) of the window, as a user's pointer makes it.
void clickInWindow(const QString &window, int x, int y);

} // namespace support
