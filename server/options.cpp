// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/options.h"

#include <arpa/inet.h>
#include <charconv>
#include <netinet/in.h>
#include <optional>

namespace tankserver {

namespace {

std::optional<std::uint16_t> parsePort(std::string_view text)
{
    std::uint16_t port = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, port);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return port;
}

bool isNumericIpv4(const std::string &text)
{
    in_addr address{};
    return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

} // namespace

std::variant<Options, ShowHelp, UsageError> parseOptions(std::span<const std::string_view> args)
{
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            return ShowHelp{};
        }

        std::string_view name = arg;
        std::optional<std::string_view> value;
        if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        if (name != "--address" && name != "--port") {
            return UsageError{"unknown argument '" + std::string(arg) + "'"};
        }
        if (!value) {
            if (i + 1 == args.size()) {
                return UsageError{std::string(name) + " needs a value"};
            }
            value = args[++i];
        }

        if (name == "--address") {
            if (!isNumericIpv4(std::string(*value))) {
                return UsageError{
                    "--address needs a numeric IPv4 address such as 127.0.0.1, not '" +
                    std::string(*value) + "'"};
            }
            options.address = *value;
        } else if (const std::optional<std::uint16_t> port = parsePort(*value)) {
            options.port = *port;
        } else {
            return UsageError{"--port needs a number from 0 to 65535, not '" + std::string(*value) +
                              "'"};
        }
    }
    return options;
}

std::string_view usageLine()
{
    return "Usage: tank-server [--address A] [--port N] [--help]";
}

std::string_view helpText()
{
    return R"(Usage: tank-server [--address A] [--port N] [--help]

A stand-in game server for the tank client: it accepts any number of TCP
clients at once and prints every line they send. It never sends anything.

  --address A  numeric IPv4 address to listen on (default 127.0.0.1: this
               machine only). --address 0.0.0.0 listens on every network
               interface and so serves a real game over the LAN.
  --port N     TCP port, 0 to 65535 (default 1234; 0 picks a free one)
  -h, --help   show this help and exit

Output: one line per event, flushed at once, each starting with the local
time as HH:MM:SS.mmm. PEER is the client's address:port.
  TIME listening on ADDRESS:PORT
  TIME PEER connected
  TIME PEER line "TEXT"     a line, without its LF or CR LF
  TIME PEER cut "TEXT"      the first 4096 bytes of a longer line; the
                            rest of it, up to the next LF, is dropped
  TIME PEER partial "TEXT"  bytes after the last line end when the client
                            went away
  TIME PEER disconnected
  TIME PEER disconnected: REASON    when the connection failed, e.g. a reset
  TIME accept failed: REASON        new clients wait half a second; the
                                    connected ones are served meanwhile
  TIME stopped by SIGINT            or SIGTERM
In TEXT, printable ASCII stands for itself except \ and ", written \\ and
\"; tab and CR are \t and \r; any other byte is \xNN (lowercase hex).

Ctrl-C (SIGINT) or SIGTERM stops the server with exit status 0. Status 1:
it cannot listen (e.g. the port is in use); status 2: bad arguments.
)";
}

} // namespace tankserver
