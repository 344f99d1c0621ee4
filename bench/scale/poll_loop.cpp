// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// What polling costs: one poll() loop that accepts every client and reads and discards what it
// sends, counting line ends and nothing more, beside the epoll floor (epoll_floor.cpp). Each wake
// goes over every descriptor. Listens on loopback at a port of the system's choice, says where as
// the servers do, and on SIGTERM prints how many lines came and exits.
#include "descriptors/fd.h"
#include "floor_start.h"
#include "server/sockets.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <sys/socket.h>
#include <vector>

int main()
{
    const auto [listener, whileWaiting] = bench::scale::startFloor();

    std::vector<descriptors::Fd> clients;
    std::vector<pollfd> polled{{listener.fd.get(), POLLIN, 0}};
    std::array<char, 64 * 1024> buffer;
    unsigned long long lines = 0;
    while (!bench::scale::floorStopped()) {
        if (::ppoll(polled.data(), polled.size(), nullptr, &whileWaiting) < 0)
            continue;
        for (std::size_t i = 1; i < polled.size(); ++i) {
            if (polled[i].revents == 0)
                continue;
            const ssize_t got = ::recv(polled[i].fd, buffer.data(), buffer.size(), 0);
            if (got > 0) {
                lines += static_cast<unsigned long long>(
                    std::count(buffer.begin(), buffer.begin() + got, '\n'));
            } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                clients[i - 1].close();
                polled[i].fd = -1;
            }
        }
        if (polled.front().revents != 0) {
            server::Accepted accepted = server::acceptClient(listener.fd.get());
            if (accepted.fd) {
                polled.push_back({accepted.fd.get(), POLLIN, 0});
                clients.push_back(std::move(accepted.fd));
            }
        }
    }
    std::printf("lines received: %llu\n", lines);
    return 0;
}
