// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window_pixels.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace support {

namespace {

// xcb hands out its replies as memory that the caller must free; this holder frees them on every
// return, the early ones included.
template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

} // namespace

// Polls xdotool every 50 ms and takes the first window id it prints, until the deadline passes.
// The do-while makes at least one search even with a zero timeout, and each search may run up to
// 10 s, so the wait can overrun the timeout.
quint32 shownWindowOf(qint64 pid, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    do {
        QProcess search;
        search.start("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)});
        if (search.waitForFinished(10000)) {
            const QByteArray found = search.readAllStandardOutput().trimmed();
            if (!found.isEmpty())
                return found.split('\n').front().toUInt();
        }
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return 0;
}

QImage windowPixels(quint32 window)
{
    // A null display name connects to the server that DISPLAY names, and the connection is closed
    // on every return.
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, nullptr), xcb_disconnect);
    // xcb_connect gives a connection object even when it fails and marks the failure in it, which
    // is what this tests.
    if (xcb_connection_has_error(connection.get()))
        return {};
    const Owned<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection.get(), xcb_get_geometry(connection.get(), window),
                               nullptr),
        std::free);
    // 24-bit colour, as the tests' Xvfb runs, comes as 32 bits a pixel: blue, green, red, unused.
    if (!geometry || geometry->depth != 24)
        return {};
    const Owned<xcb_get_image_reply_t> image(
        xcb_get_image_reply(connection.get(),
                            xcb_get_image(connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          geometry->width, geometry->height, ~0u),
                            nullptr),
        std::free);
    // Four bytes a pixel: a 396 x 519 window needs 822,096 bytes, and any other length is refused.
    if (!image || xcb_get_image_data_length(image.get()) != 4 * geometry->width * geometry->height)
        return {};
    // The QImage only points into the reply, which is freed on return, so copy() gives it pixels
    // of its own first.
    return QImage(xcb_get_image_data(image.get()), geometry->width, geometry->height,
                  QImage::Format_RGB32)
        .copy();
}

} // namespace support
