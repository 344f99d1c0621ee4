// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/line_server.h"

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>
#include <utility>

namespace server {

namespace {

// Long enough not to spin while out of descriptors, short enough that a waiting client hardly
// notices.
constexpr auto acceptPause = std::chrono::milliseconds(500);

constexpr std::size_t readChunk = 64 * 1024;

bool isHarmlessAcceptError(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR || error == ECONNABORTED;
}

} // namespace

LineServer::LineServer(const std::string &address, std::uint16_t port, Observer &observer)
    : listener_(openListener(address, port))
    , observer_(observer)
    , readBuffer_(readChunk)
{
}

std::vector<ClientSocket> LineServer::clients() const
{
    std::vector<ClientSocket> sockets;
    sockets.reserve(clients_.size());
    for (const Client &client : clients_)
        sockets.push_back({client.id, client.fd.get()});
    return sockets;
}

std::optional<LineServer::Clock::time_point> LineServer::acceptPausedUntil() const
{
    if (Clock::now() < acceptPausedUntil_)
        return acceptPausedUntil_;
    return std::nullopt;
}

void LineServer::listenerReadable()
{
    Accepted accepted = acceptClient(listener_.fd.get());
    if (!accepted.fd) {
        if (!isHarmlessAcceptError(accepted.error)) {
            acceptPausedUntil_ = Clock::now() + acceptPause;
            observer_.acceptFailed(accepted.error);
        }
        return;
    }
    const Client &client = clients_.emplace_back(
        Client{nextId_++, std::move(accepted.fd), std::move(accepted.peer), LineAssembler()});
    observer_.clientConnected(client.id, client.peer, client.fd.get());
}

void LineServer::clientReadable(ClientId id)
{
    const auto found = std::ranges::lower_bound(clients_, id, {}, &Client::id);
    if (found == clients_.end() || found->id != id)
        return;

    ssize_t received = 0;
    do {
        received = ::recv(found->fd.get(), readBuffer_.data(), readBuffer_.size(), 0);
    } while (received < 0 && errno == EINTR);

    if (received > 0) {
        for (const AssembledLine &line :
             found->lines.feed({readBuffer_.data(), static_cast<std::size_t>(received)}))
            observer_.lineReceived(id, found->peer, line);
        return;
    }
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return;
    const int error = received == 0 ? 0 : errno;
    // Taken out first, so that the observer sees the server without it; closed after the call.
    const Client gone = std::move(*found);
    clients_.erase(found);
    observer_.clientDisconnected(id, gone.peer, gone.lines.unended(), error);
}

} // namespace server
