// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "server/line_server.h"
#include "server/log_output.h"
#include "server/server_loop.h"

#include <QObject>
#include <QTimer>

class QSocketNotifier;

namespace tank_field {

// Drives a LineServer from Qt's event loop through the server core's own loop: one socket
// notifier on that loop's descriptor, whatever the number of clients, and a timer for the loop's
// deadline (the end of a pause in accepting). Qt polls one descriptor at each wake, not one per
// client, and a client can do nothing that blocks the window. It is the server's observer and
// passes every event on to `next`.
class ServerNotifiers final : public QObject, public server::LineServer::Observer {
    Q_OBJECT

public:
    explicit ServerNotifiers(server::LineServer::Observer &next);

    // Starts serving `server`, whose observer this is, once the application object exists.
    void watch(server::LineServer &server);
    // Writes what the log's output holds back whenever the output takes more.
    void watchLog(server::LogOutput &log);

    void clientConnected(server::ClientId id, std::string_view peer, int fd) override;
    void lineReceived(server::ClientId id, std::string_view peer,
                      const server::AssembledLine &line) override;
    void linesDropped(server::ClientId id, std::string_view peer, std::uint64_t count) override;
    void clientDisconnected(server::ClientId id, std::string_view peer, std::string_view unended,
                            int error) override;
    void acceptFailed(int error) override;
    void connectionRefused(std::string_view peer, std::string_view reason) override;
    void refusalsCounted(std::string_view address, std::string_view reason,
                         std::uint64_t count) override;

signals:
    // After each batch of readiness that the server has handled: what came of it may have changed
    // the game.
    void served();

private:
    void serveReady();

    server::ServerLoop loop_;
    QSocketNotifier *ready_ = nullptr;
    QTimer deadline_;
};

} // namespace tank_field
