// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "swarm/connection.h"

#include <cerrno>
#include <sys/socket.h>

namespace swarm {

Connection::Connection(const sockaddr_in &server)
    : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
{
    if (!fd_) {
        fail(errno);
        return;
    }
    // A non-blocking connect usually fails with EINPROGRESS and stays Connecting until
    // finishConnecting. A return of 0 means the connection opened at once, and any other error
    // closes it.
    if (::connect(fd_.get(), reinterpret_cast<const sockaddr *>(&server), sizeof server) == 0)
        state_ = State::Open;
    else if (errno != EINPROGRESS)
        fail(errno);
}

void Connection::finishConnecting()
{
    int error = 0;
    socklen_t length = sizeof error;
    // SO_ERROR holds the outcome of the pending connect; if even reading it fails, that errno
    // counts instead.
    if (::getsockopt(fd_.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        error = errno;
    if (error != 0)
        fail(error);
    else
        state_ = State::Open;
}

Connection::Sent Connection::send(std::string_view line)
{
    // Only the first attempt sets the start, so lastSendTime spans every sendRest of the line.
    sendStarted_ = Clock::now();
    return offer(line);
}

Connection::Sent Connection::sendRest()
{
    const std::string rest = std::move(rest_);
    // rest_ is cleared after the move because offer may refill it, and a moved-from string is not
    // guaranteed to be empty.
    rest_.clear();
    return offer(rest);
}

Connection::Sent Connection::offer(std::string_view bytes)
{
    ssize_t taken;
    do {
        // The call is retried on EINTR, and MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
        taken = ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    } while (taken < 0 && errno == EINTR);
    if (taken < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        fail(errno);
        return Sent::Failed;
    }
    // EAGAIN counts as nothing taken, so the whole text waits.
    const auto done = static_cast<std::size_t>(taken < 0 ? 0 : taken);
    if (done < bytes.size()) {
        rest_.assign(bytes.substr(done));
        return Sent::Waiting;
    }
    lastSendTime_ = Clock::now() - sendStarted_;
    return Sent::Taken;
}

void Connection::close()
{
    if (fd_)
        ::shutdown(fd_.get(), SHUT_WR);
    fd_.close();
    state_ = State::Closed;
}

void Connection::fail(int error)
{
    error_ = error;
    close();
}

} // namespace swarm
