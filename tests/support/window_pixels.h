// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QImage>
#include <QString>

// What an X server shows of one window, read from the server itself: the pixels that a user
// sees, for a test of another program's window. An empty image when the window cannot be read
// (gone, unmapped, or reaching beyond the screen).
QImage windowPixels(const QString &display, quint32 window);
