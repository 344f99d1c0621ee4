// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "private_display.h"

#include <stdexcept>

namespace bench {

PrivateDisplay::PrivateDisplay()
{
    // -displayfd 1 has Xvfb write the display number it chose to its standard output, which
    // waitForReadyRead and readLine then take.
    server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    if (!server_.waitForReadyRead(15000))
        throw std::runtime_error("Xvfb did not start");
    // For example "99\n" becomes ":99". Children started later inherit it from this environment.
    qputenv("DISPLAY", ":" + server_.readLine().trimmed());
    qputenv("QT_QPA_PLATFORM", "xcb");
}

PrivateDisplay::~PrivateDisplay()
{
    server_.terminate();
    server_.waitForFinished();
}

} // namespace bench
