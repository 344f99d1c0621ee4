// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/event_loop.h"

#include "server/stop_signals.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <system_error>
#include <vector>

namespace server {

namespace {

// Where each descriptor sits in the poll set: the clients follow in the order of
// LineServer::clients().
constexpr std::size_t stopSlot = 0;
constexpr std::size_t listenerSlot = 1;
constexpr std::size_t logSlot = 2;
constexpr std::size_t firstClientSlot = 3;

// Until the pause ends, or for ever.
int timeoutMs(std::optional<LineServer::Clock::time_point> pausedUntil)
{
    if (!pausedUntil)
        return -1;
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*pausedUntil - LineServer::Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

} // namespace

int serve(LineServer &server, int stopSignals, LogOutput &log)
{
    std::vector<ClientSocket> clients;
    std::vector<pollfd> polled;
    for (;;) {
        const auto acceptPausedUntil = server.acceptPausedUntil();
        clients = server.clients();
        polled.assign(firstClientSlot, {});
        polled[stopSlot] = {stopSignals, POLLIN, 0};
        // poll() skips a negative descriptor: that is how accepting pauses.
        polled[listenerSlot] = {acceptPausedUntil ? -1 : server.listenerFd(), POLLIN, 0};
        polled[logSlot] = {log.pending() ? log.fd() : -1, POLLOUT, 0};
        for (const ClientSocket &client : clients)
            polled.push_back({client.fd, POLLIN, 0});

        if (::poll(polled.data(), polled.size(), timeoutMs(acceptPausedUntil)) < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "poll failed");
        }

        if (polled[stopSlot].revents != 0)
            return readStopSignal(stopSignals);
        if (polled[logSlot].revents != 0)
            log.writable();
        for (std::size_t i = 0; i < clients.size(); ++i)
            if (polled[firstClientSlot + i].revents != 0)
                server.clientReadable(clients[i].id);
        if (polled[listenerSlot].revents != 0)
            server.listenerReadable();
    }
}

} // namespace server
