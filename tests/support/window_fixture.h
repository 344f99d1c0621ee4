// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "loopback_server.h"
#include "window/tform2.h"

#include <QByteArray>
#include <QMetaType>
#include <QPoint>
#include <chrono>

namespace support {

// A fresh, shown control window, with the heading back at its start; a window that is not
// exposed in time ends the test program. Pointer events go through the window system's path, so
// that the dial's grab works as with a real mouse.
struct ShownWindow : Unit2::TForm2 {
    ShownWindow();

    // The heading dial's centre in window coordinates.
    QPoint dialCentre() const;
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton);
    void moveTo(QPoint at);
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton);
    // A drag on the dial that ends with the pointer at `offset` from its centre.
    void dragDial(QPoint offset);
};

// How a connected window loses its connection.
enum class ConnectionLoss {
    // The server resets the connection.
    ResetByTheServer,
    // The server closes the connection, and a press of "con" then finds nobody listening and
    // reports it in a box: the window is left with no connection.
    RefusedReconnect,
};

// A shown window connected with "con" to a loopback server of the test's own.
struct ConnectedWindow : ShownWindow {
    LoopbackServer server;
    LoopbackServer::Peer peer;

    ConnectedWindow();

    void loseTheConnection(ConnectionLoss how);
    // loseTheConnection(ConnectionLoss::ResetByTheServer).
    void resetByTheServer();

    QByteArray received(qsizetype count,
                        std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The next line with its line end, or what came of it within the time.
    QByteArray receivedLine(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The same, read while the event loop runs, so that the window's timers tick meanwhile.
    QByteArray receivedLineWhileRunning(std::chrono::milliseconds timeout);
};

} // namespace support

Q_DECLARE_METATYPE(support::ConnectionLoss)
