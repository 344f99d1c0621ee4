// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "link/tcp_client.h"

#include "link/report_line/line_encoding.h"
#include "link/socket_error.h"

#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace serverlink {

namespace {

[[noreturn]] void throwSocketError(int posixError)
{
    throw std::runtime_error(socketErrorMessage(posixError));
}

} // namespace

TcpClient::~TcpClient()
{
    closeSocket();
}

void TcpClient::connect()
{
    if (connected())
        throw std::runtime_error("Already connected.");
    if (host_.empty())
        throw std::runtime_error("A Host is required");
    if (!ioHandler_)
        ioHandler_.emplace();
    try {
        openSocket();
        connectSocket(hostAddress(host_, resolver_));
    } catch (...) {
        closeSocket();
        ioHandler_.reset();
        throw;
    }
}

bool TcpClient::connected()
{
    if (!ioHandler_)
        return false;
    if (ioHandler_->socket)
        discardReceived();
    return bool(ioHandler_->socket);
}

void TcpClient::writeLine(std::u16string_view text)
{
    if (!ioHandler_)
        throw std::runtime_error("Not Connected");
    encodeLine(text, lineBytes_);
    if (!ioHandler_->socket)
        throw std::runtime_error("Connection Closed Gracefully.");
    sendAll(lineBytes_);
}

void TcpClient::openSocket()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        throwSocketError(errno);
    ioHandler_->socket = descriptors::Fd(socket);
}

void TcpClient::connectSocket(const in_addr &address)
{
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port_);
    server.sin_addr = address;
    const int socket = ioHandler_->socket.get();
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&server), sizeof server) == 0)
        return;
    if (errno != EINTR)
        throwSocketError(errno);

    // An interrupted connect goes on in the background: wait for its outcome.
    pollfd outcome{socket, POLLOUT, 0};
    while (poll(&outcome, 1, -1) < 0)
        if (errno != EINTR)
            throwSocketError(errno);
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) < 0)
        throwSocketError(errno);
    if (error != 0)
        throwSocketError(error);
}

// Nothing in the client consumes what the server sends. What has arrived so far is read and
// dropped, so that memory stays flat and an end of stream behind it is seen in the same call;
// a server that keeps sending is left for the next call.
void TcpClient::discardReceived()
{
    const int socket = ioHandler_->socket.get();
    int pending = 0;
    if (ioctl(socket, FIONREAD, &pending) < 0)
        throwSocketError(errno);
    std::array<char, 32768> received;
    while (pending >= 0 && hasDataToRead()) {
        ssize_t count;
        do {
            count = recv(socket, received.data(), received.size(), 0);
        } while (count < 0 && errno == EINTR);
        if (count < 0)
            throwSocketError(errno);
        if (count == 0) {
            closeSocket();
            return;
        }
        pending -= static_cast<int>(count);
    }
}

bool TcpClient::hasDataToRead() const
{
    pollfd readable{ioHandler_->socket.get(), POLLIN, 0};
    return poll(&readable, 1, 0) > 0;
}

void TcpClient::sendAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL: a peer that has gone must give an error, not a SIGPIPE that ends the
        // client.
        const ssize_t sent =
            send(ioHandler_->socket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            throwSocketError(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

void TcpClient::closeSocket()
{
    if (!ioHandler_ || !ioHandler_->socket)
        return;
    shutdown(ioHandler_->socket.get(), SHUT_WR);
    ioHandler_->socket.close();
}

} // namespace serverlink
