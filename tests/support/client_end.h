// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "descriptors/fd.h"
#include "loopback_server.h"

#include <chrono>

namespace support {

// The client's socket, in this process, of a connection that a LoopbackServer accepted, found
// while the connection is up. A test waits on it for what the server's side did to arrive there,
// instead of sleeping for a guessed time. It watches a duplicate, so the client's code keeps
// owning its own descriptor.
class ClientEnd {
public:
    explicit ClientEnd(const LoopbackServer::Peer &peer);

    // Returns once the server's end of the stream, or a reset, has arrived. Throws when it has
    // not within the time.
    void waitForClose(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    // Returns once a reset has arrived, such as the one that the server's system sends in answer
    // to a line written after the server closed: the connection is over on this side too.
    void waitForReset(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

private:
    void waitFor(short event, std::chrono::milliseconds timeout) const;

    descriptors::Fd socket_;
};

} // namespace support
