// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/server_loop.h"

#include "server/stop_signals.h"

#include <algorithm>

namespace server {

ServerLoop::ServerLoop(LineServer::Observer &next)
    : next_(next)
{
}

// Clears the callback that captures this, so the log cannot call into a destroyed loop.
ServerLoop::~ServerLoop()
{
    if (log_)
        log_->onPending = nullptr;
}

void ServerLoop::serve(LineServer &server)
{
    server_ = &server;
    watchListener();
}

void ServerLoop::watchLog(LogOutput &log)
{
    log_ = &log;
    // Whenever the log starts holding text back, it asks for writability; runOnce drops that watch
    // once everything is written.
    log.onPending = [this] { readiness_.watch(log_->fd(), false, true); };
    // Text that is already held back is watched at once rather than at the next onPending.
    if (log.pending())
        log.onPending();
}

void ServerLoop::stopOn(int stopSignals)
{
    stopSignals_ = stopSignals;
    readiness_.watch(stopSignals, true, false);
}

// Calls watch only when the state changes. listening_ starts false, so the first call registers
// the listener unless accepting is paused.
void ServerLoop::watchListener()
{
    const bool listen = !server_->acceptPausedUntil();
    if (listen != listening_)
        readiness_.watch(server_->listenerFd(), listen, false);
    listening_ = listen;
}

std::optional<int> ServerLoop::runOnce(std::chrono::milliseconds timeout)
{
    watchListener();
    // The wait never runs past the next deadline. With timeout -1 and a deadline 250 ms away it
    // waits 250 ms, and a deadline already past clamps the wait to 0. Rounding up keeps it from
    // waking just before the deadline.
    if (const auto until = deadline()) {
        const auto left = std::max(
            std::chrono::ceil<std::chrono::milliseconds>(*until - LineServer::Clock::now()),
            std::chrono::milliseconds(0));
        timeout = timeout.count() < 0 ? left : std::min(timeout, left);
    }
    const std::span<const Readiness::Ready> batch = readiness_.wait(timeout);
    lastBatch_ = batch.size();
    for (const Readiness::Ready &ready : batch) {
        // A stop signal ends the round at once; the rest of the batch and tellDue are skipped.
        if (ready.fd == stopSignals_)
            return readStopSignal(stopSignals_);
        if (log_ && ready.fd == log_->fd() && ready.writable) {
            log_->writable();
            if (!log_->pending())
                readiness_.forget(ready.fd);
        } else if (ready.fd == server_->listenerFd()) {
            // Accepting may pause here, so the listener's watch is checked again.
            server_->listenerReadable();
            watchListener();
        } else if (std::size_t(ready.fd) < clientOn_.size() && clientOn_[ready.fd] != 0) {
            server_->clientReadable(clientOn_[ready.fd]);
        }
    }
    // Runs every round, also when the wait timed out with nothing ready; this is how deadline()
    // takes effect.
    server_->tellDue();
    return std::nullopt;
}

std::optional<int> ServerLoop::runFor(std::chrono::milliseconds budget)
{
    const auto until = LineServer::Clock::now() + budget;
    // There is always at least one round; later rounds run only while the previous one found
    // something ready and the budget lasts.
    do {
        if (const std::optional<int> signal = runOnce(std::chrono::milliseconds(0)))
            return signal;
    } while (lastBatch_ > 0 && LineServer::Clock::now() < until);
    return std::nullopt;
}

int ServerLoop::run()
{
    for (;;)
        if (const std::optional<int> signal = runOnce(std::chrono::milliseconds(-1)))
            return *signal;
}

// Returns the earlier of the two times, or whichever one exists; there is none before serve().
std::optional<LineServer::Clock::time_point> ServerLoop::deadline() const
{
    if (!server_)
        return std::nullopt;
    const std::optional<LineServer::Clock::time_point> paused = server_->acceptPausedUntil();
    const std::optional<LineServer::Clock::time_point> telling = server_->nextTellingDue();
    if (paused && telling)
        return std::min(*paused, *telling);
    return paused ? paused : telling;
}

void ServerLoop::clientConnected(ClientId id, std::string_view peer, int fd)
{
    // Grows the table to fd + 1 entries so the descriptor can index it.
    if (std::size_t(fd) >= clientOn_.size())
        clientOn_.resize(std::size_t(fd) + 1);
    clientOn_[std::size_t(fd)] = id;
    socketOf_[id] = fd;
    readiness_.watch(fd, true, false);
    next_.clientConnected(id, peer, fd);
}

void ServerLoop::lineReceived(ClientId id, std::string_view peer, const AssembledLine &line)
{
    next_.lineReceived(id, peer, line);
}

void ServerLoop::linesDropped(ClientId id, std::string_view peer, std::uint64_t count)
{
    next_.linesDropped(id, peer, count);
}

void ServerLoop::clientDisconnected(ClientId id, std::string_view peer, std::string_view unended,
                                    int error)
{
    // The socket closes right after this call: watched no more before its number is reused.
    if (const auto found = socketOf_.find(id); found != socketOf_.end()) {
        readiness_.forget(found->second);
        clientOn_[std::size_t(found->second)] = 0;
        socketOf_.erase(found);
    }
    next_.clientDisconnected(id, peer, unended, error);
}

void ServerLoop::acceptFailed(int error)
{
    next_.acceptFailed(error);
}

void ServerLoop::connectionRefused(std::string_view peer, std::string_view reason)
{
    next_.connectionRefused(peer, reason);
}

void ServerLoop::refusalsCounted(std::string_view address, std::string_view reason,
                                 std::uint64_t count)
{
    next_.refusalsCounted(address, reason, count);
}

} // namespace server
