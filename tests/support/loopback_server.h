// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "descriptors/fd.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace support {

// A game server stand-in for tests: listens on 127.0.0.1, at a port of the system's choice
// unless told which.
class LoopbackServer {
public:
    // One accepted connection, seen from the server's side; or, from connectToLoopback, seen
    // from the client's.
    class Peer {
    public:
        Peer() = default;
        explicit Peer(descriptors::Fd socket);

        bool isValid() const { return bool(socket_); }
        // Reads until `count` bytes have come, the stream ends or the time is up.
        std::string read(std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5));
        // The next line with its line end, or what came of it within the time.
        std::string readLine(std::chrono::milliseconds timeout = std::chrono::seconds(5));
        // Whether the client ends the stream, with nothing more sent, within the time.
        bool seesEndOfStream(std::chrono::milliseconds timeout = std::chrono::seconds(5));
        // What has come so far, without waiting; `ended` is set once the stream has ended.
        std::string readArrived(bool &ended);
        void send(std::string_view bytes);
        // Sends what the system takes at once, without waiting; the count taken.
        std::size_t offer(std::string_view bytes);
        void close();
        // Closes with an RST instead of a FIN.
        void reset();
        // The loopback port that this end is bound to, and this end as address:port, as a server
        // names its peer.
        std::uint16_t localPort() const;
        std::string address() const;

    private:
        friend class ClientEnd;

        descriptors::Fd socket_;
    };

    explicit LoopbackServer(std::uint16_t port = 0);

    std::uint16_t port() const { return port_; }
    // The next connection, or an invalid peer when none comes within the time.
    Peer accept(std::chrono::milliseconds timeout = std::chrono::seconds(5));

private:
    descriptors::Fd listener_;
    std::uint16_t port_ = 0;
};

// A blocking connection to a server of the test's own on a loopback port, from another loopback
// address such as 127.0.0.2 when `from` names one: a peer that is invalid when connecting failed.
LoopbackServer::Peer connectToLoopback(std::uint16_t port, const std::string &from = {});

// A loopback port that refuses connections for as long as this object lives: a socket is bound
// to it but does not listen.
class RefusingPort {
public:
    RefusingPort();

    std::uint16_t port() const { return port_; }

private:
    descriptors::Fd socket_;
    std::uint16_t port_ = 0;
};

} // namespace support
