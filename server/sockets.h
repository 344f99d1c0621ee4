// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "descriptors/fd.h"
#include "server/serving_rules.h"

#include <cstdint>
#include <string>

namespace server {

struct Listener {
    descriptors::Fd fd;
    // Where it really listens, as address:port, with the port the system picked for port 0.
    std::string endpoint;
};

// A non-blocking, close-on-exec TCP listener with SO_REUSEADDR, so that a restarted server gets
// its port back at once. Throws std::system_error, e.g. when the port is in use.
Listener openListener(const std::string &address, std::uint16_t port);

struct Accepted {
    // Non-blocking and close-on-exec; empty when accepting failed.
    descriptors::Fd fd;
    // The client's address:port, and its address in host byte order.
    std::string peer;
    std::uint32_t address = 0;
    // The errno of the failure, 0 on success.
    int error = 0;
};

Accepted acceptClient(int listener);

// Turns keep-alive on for a client's socket with these times; the errno when the system refuses,
// else 0.
int enableKeepAlive(int fd, const KeepAlive &keepAlive);

} // namespace server
