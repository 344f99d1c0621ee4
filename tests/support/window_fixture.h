// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "loopback_server.h"
#include "window/tform2.h"

#include <QByteArray>
#include <QPoint>
#include <chrono>

// The heading dial's centre in window coordinates.
inline const QPoint kDialCentre(41 + 35, 60 + 35);

// A fresh, shown control window, with the heading back at its start. Pointer events go through
// the window system's path, so that the dial's grab works as with a real mouse.
struct ShownWindow : Unit2::TForm2 {
    ShownWindow();

    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton);
    void moveTo(QPoint at);
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton);
    // A drag on the dial that ends with the pointer at `to`.
    void dragDial(QPoint to);
};

// A shown window connected with "con" to a loopback server of the test's own.
struct ConnectedWindow : ShownWindow {
    LoopbackServer server;
    LoopbackServer::Peer peer;

    ConnectedWindow();

    // The server resets the connection.
    void resetByTheServer();
    // The server closes the connection, and a press of "con" then finds nobody listening and
    // reports it in a box: the window is left with no connection.
    void loseTheConnectionToARefusedReconnect();

    QByteArray received(qsizetype count,
                        std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The next line with its line end, or what came of it within the time.
    QByteArray receivedLine(std::chrono::milliseconds timeout = std::chrono::seconds(5));
};
