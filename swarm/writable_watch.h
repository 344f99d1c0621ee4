// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "descriptors/fd.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace swarm {

// The sockets that wait to become writable (to finish connecting, or to take the rest of a line),
// each under a number of the caller's, watched with one epoll queue.
class WritableWatch {
public:
    using Clock = std::chrono::steady_clock;

    // Throws std::system_error when the queue cannot be made.
    WritableWatch();

    // Throws std::system_error when the socket cannot be watched.
    void watch(int fd, std::uint32_t number);
    void unwatch(int fd);
    // Waits until some are writable or the time comes, and calls `writable` for each of them.
    // Throws std::system_error when waiting fails.
    void wait(Clock::time_point until, const std::function<void(std::uint32_t number)> &writable);

private:
    descriptors::Fd queue_;
};

} // namespace swarm
