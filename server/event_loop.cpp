// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/event_loop.h"

#include "link/fd.h"
#include "server/escape.h"
#include "server/line_assembler.h"
#include "server/output.h"
#include "server/sockets.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <system_error>
#include <vector>

namespace tankserver {

namespace {

using Clock = std::chrono::steady_clock;

// Long enough not to spin while out of descriptors, short enough that a waiting client hardly
// notices.
constexpr auto acceptPause = std::chrono::milliseconds(500);

struct Client {
    serverlink::Fd fd;
    std::string peer;
    LineAssembler lines;
};

void say(const Client &client, std::string_view what)
{
    printEvent(client.peer + ' ' + std::string(what));
}

void farewell(const Client &client, int error)
{
    if (const std::string_view rest = client.lines.unended(); !rest.empty()) {
        say(client, "partial " + quoted(rest));
    }
    say(client, error == 0 ? std::string("disconnected")
                           : std::string("disconnected: ") + std::strerror(error));
}

// Reads one chunk, so that a client that floods cannot starve the others; poll() reports the rest.
// False once the client has gone.
bool readFrom(Client &client)
{
    static std::array<char, 64 * 1024> buffer;
    for (;;) {
        const ssize_t received = ::recv(client.fd.get(), buffer.data(), buffer.size(), 0);
        if (received > 0) {
            for (const AssembledLine &line :
                 client.lines.feed({buffer.data(), static_cast<std::size_t>(received)})) {
                say(client, (line.cut ? "cut " : "line ") + quoted(line.text));
            }
            return true;
        }
        if (received < 0 && errno == EINTR) {
            continue;
        }
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        }
        farewell(client, received == 0 ? 0 : errno);
        return false;
    }
}

bool isHarmlessAcceptError(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR || error == ECONNABORTED;
}

std::string_view signalName(int signal)
{
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}

} // namespace

void serve(int listener, int stopSignals)
{
    std::vector<Client> clients;
    std::vector<pollfd> polled;
    std::optional<Clock::time_point> acceptPausedUntil;

    for (;;) {
        int timeout = -1;
        if (acceptPausedUntil) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*acceptPausedUntil - Clock::now());
            if (left.count() > 0) {
                timeout = static_cast<int>(left.count());
            } else {
                acceptPausedUntil.reset();
            }
        }

        polled.clear();
        polled.push_back({stopSignals, POLLIN, 0});
        // poll() skips a negative descriptor: that is how accepting pauses.
        polled.push_back({acceptPausedUntil ? -1 : listener, POLLIN, 0});
        for (const Client &client : clients) {
            polled.push_back({client.fd.get(), POLLIN, 0});
        }

        if (::poll(polled.data(), polled.size(), timeout) < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "poll failed");
        }

        if (polled[0].revents != 0) {
            unsigned char signal = 0;
            [[maybe_unused]] const ssize_t got = ::read(stopSignals, &signal, 1);
            printEvent("stopped by " + std::string(signalName(signal)));
            return;
        }

        for (std::size_t i = 0; i < clients.size(); ++i) {
            if (polled[i + 2].revents != 0 && !readFrom(clients[i])) {
                clients[i].fd = serverlink::Fd();
            }
        }
        std::erase_if(clients, [](const Client &client) { return !client.fd; });

        if (polled[1].revents != 0) {
            Accepted accepted = acceptClient(listener);
            if (accepted.fd) {
                clients.push_back(
                    {std::move(accepted.fd), std::move(accepted.peer), LineAssembler()});
                say(clients.back(), "connected");
            } else if (!isHarmlessAcceptError(accepted.error)) {
                printEvent(std::string("accept failed: ") + std::strerror(accepted.error));
                acceptPausedUntil = Clock::now() + acceptPause;
            }
        }
    }
}

} // namespace tankserver
