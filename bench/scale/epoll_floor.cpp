// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// The floor of serving N sockets on this machine: one epoll loop that accepts every client and
// reads and discards what it sends, counting line ends and nothing more; a wake costs one wait and
// one read per socket that has something, however many are idle. Listens on loopback at a port of
// the system's choice, says where as the servers do, and on SIGTERM prints how many lines came and
// exits.
#include "descriptors/fd.h"
#include "floor_start.h"
#include "server/sockets.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <vector>

int main()
{
    const auto [listener, whileWaiting] = bench::scale::startFloor();

    const descriptors::Fd epoll(::epoll_create1(EPOLL_CLOEXEC));
    epoll_event watched{EPOLLIN, {.fd = listener.fd.get()}};
    epoll_ctl(epoll.get(), EPOLL_CTL_ADD, listener.fd.get(), &watched);
    // Each client's socket, by its number.
    std::vector<descriptors::Fd> clients;
    std::array<epoll_event, 256> ready;
    std::array<char, 64 * 1024> buffer;
    unsigned long long lines = 0;
    while (!bench::scale::floorStopped()) {
        const int count =
            ::epoll_pwait(epoll.get(), ready.data(), int(ready.size()), -1, &whileWaiting);
        for (int i = 0; i < count; ++i) {
            const int fd = ready[std::size_t(i)].data.fd;
            if (fd == listener.fd.get()) {
                server::Accepted accepted = server::acceptClient(fd);
                if (!accepted.fd)
                    continue;
                watched.data.fd = accepted.fd.get();
                epoll_ctl(epoll.get(), EPOLL_CTL_ADD, watched.data.fd, &watched);
                if (std::size_t(watched.data.fd) >= clients.size())
                    clients.resize(std::size_t(watched.data.fd) + 1);
                clients[std::size_t(watched.data.fd)] = std::move(accepted.fd);
                continue;
            }
            const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
            if (got > 0) {
                lines += static_cast<unsigned long long>(
                    std::count(buffer.begin(), buffer.begin() + got, '\n'));
            } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                // Closing takes it out of the epoll set too.
                clients[std::size_t(fd)].close();
            }
        }
    }
    std::printf("lines received: %llu\n", lines);
    return 0;
}
