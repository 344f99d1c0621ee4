// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "views/game_views.h"
#include "views/join_info.h"
#include "web/live_frames.h"
#include "web/page_limits.h"
#include "web/page_seats.h"
#include "web/tank_sheet.h"
#include "web/viewers.h"

#include <QHttpServer>
#include <QObject>
#include <cstdint>
#include <string>

class QTcpServer;

namespace server {
struct Listener;
}

namespace web {

// The page's port on a numeric IPv4 address (port 0 lets the system pick), opened before any
// Qt application exists, so that a port that is taken is told without a display. Throws
// std::system_error when it cannot be had: "cannot serve the page on A:P: REASON".
server::Listener openPagePort(const std::string &address, std::uint16_t port);

// The live page of the game: its few files over HTTP, and the game to every viewer over a
// WebSocket, a frame at each refresh of the game that changed what it shows. Any other path is
// not found; nothing is stored with the viewer and nothing it sends is read but the request. One
// request a connection; the WebSocket only for the page's own pages.
class LiveServer : public QObject {
    Q_OBJECT

public:
    // Serves on a port that openPagePort opened, and takes it over; holds to the PageLimits of
    // `mostViewers`.
    LiveServer(server::Listener listener, int mostViewers, QObject *parent = nullptr);

    std::uint16_t port() const;
    // How to join, as every viewer is told first.
    void setJoin(const views::JoinInfo &join);

    void showGame(const views::GameViews &views);
    int viewerCount() const { return viewers_.count(); }
    // Where pages take the game's seats; without seats every page is refused one.
    PageSeats &seats() { return seats_; }

private:
    void declareRoutes();
    void takeViewers();

    TankSheet tankSheet_;
    PageLimits limits_;
    LiveFrames frames_;
    Viewers viewers_;
    // After the viewers, whose sockets it reads: it goes first.
    PageSeats seats_;
    QHttpServer http_;
    QTcpServer *listener_;
};

} // namespace web
