// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/sockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <system_error>

namespace server {

namespace {

// Formats an IPv4 address and port as text. INET_ADDRSTRLEN fits the longest dotted address, and
// the port is converted from network byte order.
std::string endpointText(const sockaddr_in &address)
{
    char text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return std::string(text) + ':' + std::to_string(ntohs(address.sin_port));
}

} // namespace

Listener openListener(const std::string &address, std::uint16_t port)
{
    const std::string wanted = address + ':' + std::to_string(port);
    // Throws with errno as it stands, so it must run right after the call that failed.
    const auto fail = [&wanted] {
        throw std::system_error(errno, std::generic_category(), "cannot listen on " + wanted);
    };

    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    // inet_pton returns 0 for text that is not an IPv4 address without setting errno, hence
    // EINVAL.
    if (inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1) {
        errno = EINVAL;
        fail();
    }

    descriptors::Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    const int on = 1;
    // The calls run in order and stop at the first failure, whose errno fail reports.
    if (!fd || ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        ::bind(fd.get(), reinterpret_cast<const sockaddr *>(&where), sizeof where) != 0 ||
        ::listen(fd.get(), SOMAXCONN) != 0)
        fail();

    socklen_t length = sizeof where;
    // Rereads the address, so that the endpoint shows the port the system chose when port was 0.
    if (::getsockname(fd.get(), reinterpret_cast<sockaddr *>(&where), &length) != 0)
        fail();
    return {std::move(fd), endpointText(where)};
}

Accepted acceptClient(int listener)
{
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    descriptors::Fd fd(::accept4(listener, reinterpret_cast<sockaddr *>(&peer), &length,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!fd) {
        // errno is saved at once, before anything else can change it.
        const int error = errno;
        return {descriptors::Fd(), std::string(), 0, error};
    }
    return {std::move(fd), endpointText(peer), ntohl(peer.sin_addr.s_addr)};
}

int enableKeepAlive(int fd, const KeepAlive &keepAlive)
{
    const int on = 1;
    const int idle = static_cast<int>(keepAlive.idle.count());
    const int interval = static_cast<int>(keepAlive.interval.count());
    // The first refusal's errno is returned, and the later options are left unset.
    if (::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) != 0 ||
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle) != 0 ||
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval) != 0 ||
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &keepAlive.probes, sizeof keepAlive.probes) != 0)
        return errno;
    return 0;
}

} // namespace server
