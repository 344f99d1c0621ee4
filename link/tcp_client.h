#pragma once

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
    explicit TcpClient(Resolver resolver = systemResolver);
    ~TcpClient();
    TcpClient(const TcpClient &) = delete;
    TcpClient &operator=(const TcpClient &) = delete;

    void setPort(std::uint16_t port) { port_ = port; }
    void setHost(std::string host) { host_ = std::move(host); }

    void connect();
    // Whether the socket is open; an end of stream from the server closes it.
    bool connected();
    void writeLine(std::u16string_view text);

private:
    // The state of one connection: it exists from the first connect until a connect fails.
    struct IoHandler {
        int socket = -1;
    };

    void openSocket();
    void connectSocket(const in_addr &address);
    void discardReceived();
    bool hasDataToRead() const;
    void sendAll(std::string_view bytes);
    void closeSocket();

    Resolver resolver_;
    std::uint16_t port_ = 0;
    std::string host_;
    std::optional<IoHandler> ioHandler_;
    std::string lineBytes_;
};

} // namespace serverlink
