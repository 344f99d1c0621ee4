// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "descriptors/fd.h"
#include "link/host_address.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace serverlink {

// One outgoing IPv4 connection that only sends lines. Everything blocks the calling thread, with
// no time limit of its own; every failure is a std::runtime_error with the message for the user.
class TcpClient {
public:
    TcpClient() = default;
    ~TcpClient();
    TcpClient(const TcpClient &) = delete;
    TcpClient &operator=(const TcpClient &) = delete;

    // Looks up every host that is not a dotted-decimal address; the system's unless replaced.
    void setResolver(Resolver resolver) { resolver_ = std::move(resolver); }
    void setPort(std::uint16_t port) { port_ = port; }
    void setHost(std::string host) { host_ = std::move(host); }

    void connect();
    // Whether the socket is open; an end of stream from the server closes it.
    bool connected();
    void writeLine(std::u16string_view text);

private:
    // The state of one connection: it exists from the first connect until a connect fails.
    struct IoHandler {
        descriptors::Fd socket; // empty once closed
    };

    void openSocket();
    void connectSocket(const in_addr &address);
    void discardReceived();
    bool hasDataToRead() const;
    void sendAll(std::string_view bytes);
    void closeSocket();

    Resolver resolver_ = systemResolver;
    std::uint16_t port_ = 0;
    std::string host_;
    std::optional<IoHandler> ioHandler_;
    std::string lineBytes_;
};

} // namespace serverlink
