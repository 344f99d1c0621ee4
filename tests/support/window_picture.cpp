// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// Keeps a program's shown window, as the X server that DISPLAY names shows it, as a PNG: for the
// pictures in the documentation (scripts/take-field-picture).
// Usage: window_picture PID FILE

#include "window_pixels.h"

#include <QImage>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_picture PID FILE\n");
        return 2;
    }
    const quint32 window = support::shownWindowOf(QByteArray(argv[1]).toLongLong());
    const QImage picture = window == 0 ? QImage() : support::windowPixels(window);
    if (picture.isNull()) {
        std::fprintf(stderr, "window_picture: no window of process %s to read\n", argv[1]);
        return 1;
    }
    if (!picture.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "window_picture: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
