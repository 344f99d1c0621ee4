// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/server_notifiers.h"

#include <QSocketNotifier>
#include <algorithm>
#include <chrono>

namespace field {

ServerNotifiers::ServerNotifiers(server::LineServer::Observer &next)
    : next_(next)
{
    // Each pause ends with one timeout, which turns the listener's notifier back on.
    acceptPause_.setSingleShot(true);
    connect(&acceptPause_, &QTimer::timeout, this, [this] { listener_->setEnabled(true); });
}

void ServerNotifiers::watch(server::LineServer &server)
{
    server_ = &server;
    // The notifier belongs to this object; acceptOne uses both it and the server, so watch must
    // come before any readiness.
    listener_ = new QSocketNotifier(server.listenerFd(), QSocketNotifier::Read, this);
    connect(listener_, &QSocketNotifier::activated, this, &ServerNotifiers::acceptOne);
}

void ServerNotifiers::watchLog(server::LogOutput &log)
{
    log_ = new QSocketNotifier(log.fd(), QSocketNotifier::Write, this);
    // On only while the log holds text back: a descriptor that can take more is ready nearly
    // always, and an enabled write notifier would fire on every pass of the loop.
    log_->setEnabled(log.pending());
    connect(
        log_, &QSocketNotifier::activated, this,
        [this, &log] {
            log.writable();
            // After a write the notifier stays on only if text is still held back.
            log_->setEnabled(log.pending());
        });
    // The log calls this when it starts holding text back, which turns writing back on.
    log.onPending = [this] { log_->setEnabled(true); };
}

void ServerNotifiers::acceptOne()
{
    server_->listenerReadable();
    // While the server pauses accepting, the listener's readiness would keep firing, so the
    // notifier is off until the pause ends; the wait is rounded up to whole milliseconds, so 1.2
    // ms left gives 2, and a pause already over gives 0.
    if (const auto pausedUntil = server_->acceptPausedUntil()) {
        listener_->setEnabled(false);
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            *pausedUntil - server::LineServer::Clock::now());
        acceptPause_.start(std::max(left, std::chrono::milliseconds(0)));
    }
    emit served();
}

void ServerNotifiers::clientConnected(server::ClientId id, std::string_view peer, int fd)
{
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, id] {
        server_->clientReadable(id);
        emit served();
    });
    // Keyed by the client's id, so that its disconnect can find and drop this notifier.
    clients_.emplace(id, notifier);
    next_.clientConnected(id, peer, fd);
}

void ServerNotifiers::lineReceived(server::ClientId id, std::string_view peer,
                                   const server::AssembledLine &line)
{
    // Only connects and disconnects concern the notifiers; this and the other events pass straight
    // on.
    next_.lineReceived(id, peer, line);
}

void ServerNotifiers::clientDisconnected(server::ClientId id, std::string_view peer,
                                         std::string_view unended, int error)
{
    // Called from the notifier's own signal, and its descriptor closes right after: off at once,
    // gone once the signal has returned.
    if (const auto found = clients_.find(id); found != clients_.end()) {
        found->second->setEnabled(false);
        found->second->deleteLater();
        clients_.erase(found);
    }
    // The next observer hears of every disconnect, even of a client with no notifier here.
    next_.clientDisconnected(id, peer, unended, error);
}

void ServerNotifiers::linesDropped(server::ClientId id, std::string_view peer, std::uint64_t count)
{
    next_.linesDropped(id, peer, count);
}

void ServerNotifiers::acceptFailed(int error)
{
    next_.acceptFailed(error);
}

void ServerNotifiers::connectionRefused(std::string_view peer, std::string_view reason)
{
    next_.connectionRefused(peer, reason);
}

} // namespace field
