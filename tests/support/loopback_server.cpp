// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "loopback_server.h"

#include "ready_events.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <utility>

namespace support {

namespace {

sockaddr_in loopback(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

std::uint16_t bindToLoopback(int socket, std::uint16_t port = 0)
{
    sockaddr_in address = loopback(port);
    socklen_t size = sizeof address;
    // getsockname reads back the port actually bound, which is how a requested 0 becomes the
    // system's choice; either call failing throws with the requested port and errno's text.
    if (bind(socket, reinterpret_cast<sockaddr *>(&address), size) < 0 ||
        getsockname(socket, reinterpret_cast<sockaddr *>(&address), &size) < 0)
        throw std::runtime_error("cannot bind loopback port " + std::to_string(port) + ": " +
                                 std::strerror(errno));
    return ntohs(address.sin_port);
}

} // namespace

LoopbackServer::Peer::Peer(descriptors::Fd socket)
    : socket_(std::move(socket))
{
}

std::string LoopbackServer::Peer::read(std::size_t count, std::chrono::milliseconds timeout)
{
    // One deadline covers the whole read, so many partial arrivals together still wait no longer
    // than timeout.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string received;
    while (received.size() < count) {
        // Once the deadline has passed the wait is zero, never negative.
        const auto left = std::max(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       deadline - std::chrono::steady_clock::now()),
                                   std::chrono::milliseconds(0));
        if (!readyEvents(socket_.get(), POLLIN, left))
            break;
        char buffer[65536];
        // Never asks for more than is still missing, so bytes past count stay in the socket for
        // the next read.
        const std::size_t wanted = std::min(sizeof buffer, count - received.size());
        const ssize_t got = recv(socket_.get(), buffer, wanted, 0);
        // 0 is the end of the stream and a negative value an error; either ends the loop with what
        // came so far.
        if (got <= 0)
            break;
        received.append(buffer, static_cast<std::size_t>(got));
    }
    return received;
}

std::string LoopbackServer::Peer::readLine(std::chrono::milliseconds timeout)
{
    std::string line;
    // Byte by byte so that nothing after the line end is taken from the socket; each byte gets the
    // full timeout afresh, so a slow trickle can last longer than timeout in all.
    while (line.empty() || line.back() != '\n') {
        const std::string next = read(1, timeout);
        if (next.empty())
            break;
        line += next;
    }
    return line;
}

bool LoopbackServer::Peer::seesEndOfStream(std::chrono::milliseconds timeout)
{
    if (!readyEvents(socket_.get(), POLLIN, timeout))
        return false;
    char byte;
    // A readable socket whose recv gives 0 has ended; a data byte instead gives false, and that
    // byte is consumed.
    return recv(socket_.get(), &byte, 1, 0) == 0;
}

std::string LoopbackServer::Peer::readArrived(bool &ended)
{
    std::string arrived;
    char buffer[65536];
    for (;;) {
        // MSG_DONTWAIT drains what is queued without blocking; the loop repeats until recv stops
        // giving data.
        const ssize_t got = recv(socket_.get(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) {
            arrived.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        // 0 is the end of the stream, and an error other than would-block or an interruption also
        // counts as ended; `ended` is only ever set here, never cleared, so the caller starts it
        // false.
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            ended = true;
        return arrived;
    }
}

void LoopbackServer::Peer::send(std::string_view bytes)
{
    // MSG_NOSIGNAL makes a write to a closed peer fail instead of raising SIGPIPE; a short or
    // failed send throws.
    if (::send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("cannot send to the client");
}

std::size_t LoopbackServer::Peer::offer(std::string_view bytes)
{
    const ssize_t taken =
        ::send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    // A full buffer and an error both give 0.
    return taken > 0 ? static_cast<std::size_t>(taken) : 0;
}

void LoopbackServer::Peer::close()
{
    socket_.close();
}

std::string LoopbackServer::Peer::address() const
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(socket_.get(), reinterpret_cast<sockaddr *>(&address), &size);
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return std::string(text) + ':' + std::to_string(ntohs(address.sin_port));
}

std::uint16_t LoopbackServer::Peer::localPort() const
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(socket_.get(), reinterpret_cast<sockaddr *>(&address), &size);
    return ntohs(address.sin_port);
}

void LoopbackServer::Peer::reset()
{
    // Lingering on with a zero timeout makes close discard unsent data and send an RST instead of
    // a FIN.
    const linger abort{1, 0};
    setsockopt(socket_.get(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close();
}

LoopbackServer::LoopbackServer(std::uint16_t port)
    : listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    const int reuse = 1;
    // SO_REUSEADDR lets a fixed port be bound again while an earlier socket on it is still in
    // TIME_WAIT.
    setsockopt(listener_.get(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    port_ = bindToLoopback(listener_.get(), port);
    // A swarm of clients connects at once.
    if (listen(listener_.get(), SOMAXCONN) < 0)
        throw std::runtime_error("cannot listen on loopback");
}

LoopbackServer::Peer LoopbackServer::accept(std::chrono::milliseconds timeout)
{
    // Waits for a pending connection first, so accept4 does not block; with none in time the peer
    // is default-constructed and so invalid.
    if (!readyEvents(listener_.get(), POLLIN, timeout))
        return Peer();
    return Peer(descriptors::Fd(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC)));
}

LoopbackServer::Peer connectToLoopback(std::uint16_t port, const std::string &from)
{
    descriptors::Fd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address = loopback(port);
    // Source port 0, so the system picks the client's port; given `from`, only the address
    // changes.
    sockaddr_in source = loopback(0);
    // A `from` that is not a dotted IPv4 address, or that cannot be bound, gives an invalid peer
    // rather than throwing.
    if (!from.empty() &&
        (inet_pton(AF_INET, from.c_str(), &source.sin_addr) != 1 ||
         ::bind(socket.get(), reinterpret_cast<const sockaddr *>(&source), sizeof source) != 0))
        return LoopbackServer::Peer();
    // The connect blocks until the server's listener takes the connection into its backlog or it
    // is refused; either failure gives an invalid peer.
    if (!socket ||
        ::connect(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return LoopbackServer::Peer();
    return LoopbackServer::Peer(std::move(socket));
}

// Bound but never listening, so a connect to port_ is refused, and the port stays taken while
// socket_ is open.
RefusingPort::RefusingPort()
    : socket_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    , port_(bindToLoopback(socket_.get()))
{
}

} // namespace support
