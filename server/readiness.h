// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "descriptors/fd.h"

#include <chrono>
#include <memory>
#include <span>

namespace server {

// The system's readiness mechanism behind a small seam: descriptors watched for reading or
// writing, level-triggered, and a wait whose cost does not grow with the descriptors that are
// idle. The loop above it names no mechanism; this one is Linux's epoll (readiness_epoll.cpp).
class Readiness {
public:
    struct Ready {
        int fd;
        // Readable, or an error or hang-up that a read reports.
        bool readable;
        bool writable;
    };

    // Throws std::system_error when the system refuses.
    Readiness();
    ~Readiness();
    Readiness(const Readiness &) = delete;
    Readiness &operator=(const Readiness &) = delete;

    // Starts watching fd, or changes what for; watching for nothing stops it. False when the
    // system cannot watch fd (a regular file, say).
    bool watch(int fd, bool read, bool write);
    // Stops watching fd, before it is closed.
    void forget(int fd);
    // The descriptors that are ready within `timeout` (negative: however long it takes), at most
    // a batch of them; empty on a timeout or an interrupted wait. Valid until the next wait.
    std::span<const Ready> wait(std::chrono::milliseconds timeout);
    // A descriptor that is readable whenever a wait would find something ready: what another
    // loop (Qt's) watches in place of every descriptor here.
    int fd() const;

private:
    struct Kernel;
    std::unique_ptr<Kernel> kernel_;
};

} // namespace server
