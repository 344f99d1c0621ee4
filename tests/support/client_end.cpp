// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "client_end.h"

#include "process_status.h"
#include "ready_events.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace support {

namespace {

using GetName = int (*)(int, sockaddr *, socklen_t *);

bool sameAddress(const sockaddr_in &one, const sockaddr_in &other)
{
    return one.sin_family == other.sin_family && one.sin_port == other.sin_port &&
           one.sin_addr.s_addr == other.sin_addr.s_addr;
}

bool nameOf(int socket, GetName getName, sockaddr_in &address)
{
    socklen_t size = sizeof address;
    return getName(socket, reinterpret_cast<sockaddr *>(&address), &size) == 0 &&
           size == sizeof address;
}

// The descriptor of this process whose socket is the other end of `server`'s connection.
int otherEndOf(int server)
{
    sockaddr_in serverAddress{};
    sockaddr_in clientAddress{};
    if (!nameOf(server, getsockname, serverAddress) || !nameOf(server, getpeername, clientAddress))
        throw std::runtime_error("the server's side of the connection is not connected");
    for (const int candidate : openDescriptors(getpid())) {
        sockaddr_in local{};
        sockaddr_in remote{};
        if (nameOf(candidate, getsockname, local) && nameOf(candidate, getpeername, remote) &&
            sameAddress(local, clientAddress) && sameAddress(remote, serverAddress))
            return candidate;
    }
    throw std::runtime_error("the client of the connection is not in this process");
}

} // namespace

ClientEnd::ClientEnd(const LoopbackServer::Peer &peer)
    : socket_(fcntl(otherEndOf(peer.socket_.get()), F_DUPFD_CLOEXEC, 0))
{
    if (!socket_)
        throw std::runtime_error("cannot watch the client's socket");
}

void ClientEnd::waitForClose(std::chrono::milliseconds timeout) const
{
    // A reset ends the receiving direction as well.
    waitFor(POLLRDHUP, timeout);
}

void ClientEnd::waitForReset(std::chrono::milliseconds timeout) const
{
    // Reported whatever is asked for, once the connection is over in both directions.
    waitFor(POLLHUP, timeout);
}

void ClientEnd::waitFor(short event, std::chrono::milliseconds timeout) const
{
    if (!(readyEvents(socket_.get(), event, timeout) & event))
        throw std::runtime_error("the client's socket did not settle in time");
}

} // namespace support
