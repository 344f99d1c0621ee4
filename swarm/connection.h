// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "descriptors/fd.h"

#include <chrono>
#include <netinet/in.h>
#include <string>
#include <string_view>

namespace swarm {

// One non-blocking connection that only sends lines, each in one send call. A line that the
// system does not take at once waits, with its rest, until the socket can take more: the client's
// write would block there, and a load generator must not.
class Connection {
public:
    using Clock = std::chrono::steady_clock;

    enum class State { Connecting, Open, Closed };
    enum class Sent { Taken, Waiting, Failed };

    // Starts connecting; Closed with error() set when that failed at once.
    explicit Connection(const sockaddr_in &server);

    State state() const { return state_; }
    int fd() const { return fd_.get(); }
    // The errno that closed the connection, or 0.
    int error() const { return error_; }
    bool isWaiting() const { return !rest_.empty(); }

    // Once the socket reports writable while connecting: Open, or Closed with the error.
    void finishConnecting();
    // On an Open connection that is not waiting. Failed closes the connection.
    Sent send(std::string_view line);
    // Once the socket reports writable while waiting: Taken once the line's last byte is.
    Sent sendRest();
    // How long the last line took from its first send call until the system had all of it.
    Clock::duration lastSendTime() const { return lastSendTime_; }

    // Shuts the sending direction down, so that the server sees the end of the stream, and
    // closes.
    void close();

private:
    Sent offer(std::string_view bytes);
    void fail(int error);

    descriptors::Fd fd_;
    State state_ = State::Connecting;
    int error_ = 0;
    std::string rest_;
    Clock::time_point sendStarted_;
    Clock::duration lastSendTime_{};
};

} // namespace swarm
