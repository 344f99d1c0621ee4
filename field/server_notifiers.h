// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "server/line_server.h"
#include "server/log_output.h"

#include <QObject>
#include <QTimer>
#include <unordered_map>

class QSocketNotifier;

namespace field {

// Drives a LineServer from Qt's event loop: a socket notifier on the listener and one on each
// client, a timer that ends a pause in accepting, and a notifier on the log's output while it
// holds text back. It is the server's observer and passes every
// event on to `next`, so that it learns of each client's socket as it comes and goes.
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
    void clientDisconnected(server::ClientId id, std::string_view peer, std::string_view unended,
                            int error) override;
    void linesDropped(server::ClientId id, std::string_view peer, std::uint64_t count) override;
    void acceptFailed(int error) override;
    void connectionRefused(std::string_view peer, std::string_view reason) override;

signals:
    // After each readiness that the server has handled: what came of it may have changed the game.
    void served();

private:
    void acceptOne();

    server::LineServer::Observer &next_;
    server::LineServer *server_ = nullptr;
    QSocketNotifier *listener_ = nullptr;
    QSocketNotifier *log_ = nullptr;
    QTimer acceptPause_;
    std::unordered_map<server::ClientId, QSocketNotifier *> clients_;
};

} // namespace field
