// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "swarm/swarm_options.h"

#include "link/host_address.h"
#include "swarm/utf8_text.h"

#include <charconv>

namespace swarm {

namespace {

constexpr std::uint32_t kMostClients = 65535; // one local port each
constexpr std::uint32_t kMostSeconds = 86400;

template <typename Number>
std::optional<Number> parseNumber(std::string_view text, Number lowest, Number highest)
{
    Number number{};
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end || number < lowest || number > highest)
        return std::nullopt;
    return number;
}

UsageError badValue(std::string_view name, const std::string &needs, std::string_view value)
{
    return {std::string(name) + " needs " + needs + ", not '" + std::string(value) + "'"};
}

std::string range(std::uint64_t lowest, std::uint64_t highest)
{
    return "a number from " + std::to_string(lowest) + " to " + std::to_string(highest);
}

// Stores one option's value; an error when the value does not fit.
std::optional<UsageError> apply(std::string_view name, std::string_view value, Options &options)
{
    if (name == "--clients") {
        const auto clients = parseNumber<std::uint32_t>(value, 1, kMostClients);
        if (!clients)
            return badValue(name, range(1, kMostClients), value);
        options.clients = *clients;
    } else if (name == "--seconds") {
        const auto seconds = parseNumber<std::uint32_t>(value, 1, kMostSeconds);
        if (!seconds)
            return badValue(name, range(1, kMostSeconds), value);
        options.seconds = *seconds;
    } else if (name == "--address") {
        const std::optional<in_addr> address = serverlink::parseDottedDecimal(value);
        if (!address)
            return badValue(name, "a numeric IPv4 address such as 127.0.0.1", value);
        options.address = *address;
    } else if (name == "--port") {
        const auto port = parseNumber<std::uint16_t>(value, 1, 65535);
        if (!port)
            return badValue(name, range(1, 65535), value);
        options.port = *port;
    } else if (name == "--player") {
        options.playerNumber = utf16FromUtf8(value);
        if (!options.playerNumber)
            return badValue(name, "UTF-8 text", value);
    } else if (name == "--separator") {
        const std::optional<std::u16string> separator = utf16FromUtf8(value);
        if (!separator || separator->size() != 1)
            return badValue(name, "one character", value);
        options.decimalSeparator = separator->front();
    } else {
        const auto seed = parseNumber<std::uint64_t>(value, 0, UINT64_MAX);
        if (!seed)
            return badValue(name, range(0, UINT64_MAX), value);
        options.seed = *seed;
    }
    return std::nullopt;
}

bool isOption(std::string_view name)
{
    for (const std::string_view known :
         {"--clients", "--seconds", "--address", "--port", "--player", "--separator", "--seed"}) {
        if (name == known)
            return true;
    }
    return false;
}

} // namespace

std::variant<Options, ShowHelp, UsageError> parseOptions(std::span<const std::string_view> args)
{
    Options options;
    options.address = *serverlink::parseDottedDecimal("127.0.0.1");
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h")
            return ShowHelp{};

        std::string_view name = arg;
        std::optional<std::string_view> value;
        if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        if (!isOption(name))
            return UsageError{"unknown argument '" + std::string(arg) + "'"};
        if (!value) {
            if (i + 1 == args.size())
                return UsageError{std::string(name) + " needs a value"};
            value = args[++i];
        }
        if (std::optional<UsageError> error = apply(name, *value, options))
            return *error;
    }
    if (options.clients == 0)
        return UsageError{"--clients is required"};
    if (options.seconds == 0)
        return UsageError{"--seconds is required: a swarm always stops by itself"};
    return options;
}

std::string_view usageLine()
{
    return "Usage: tank-swarm --clients N --seconds S [--address A] [--port P] [--player P]\n"
           "                  [--separator C] [--seed N] [--help]";
}

std::string_view helpText()
{
    return R"(Usage: tank-swarm --clients N --seconds S [--address A] [--port P] [--player P]
                  [--separator C] [--seed N] [--help]

Plays N tank clients at once against one game server, to see how it copes with
many players. Each connection sends what tank-client sends while its tank
drives and its shell flies: one report line per drive tick and per flight
tick, once a second each, the ticks of different clients spread over the
second. The dial is turned now and then, and a new shell is fired as soon as
one has left the 380 x 480 field, and now and then before. It never reads what
the server sends. After S seconds it closes every connection, so that the
server sees each one end, and prints a summary.

  --clients N    connections to open, 1 to 65535
  --seconds S    how long to play, 1 to 86400; there is no endless run
  --address A    the server's numeric IPv4 address (default 127.0.0.1); names
                 are not looked up
  --port P       the server's TCP port, 1 to 65535 (default 1234)
  --player P     the same player number on every connection (default: the
                 connection's number, 1 to N)
  --separator C  the decimal separator of the reports, one character
                 (default "."); one outside ASCII goes out as "?", as the
                 client sends it
  --seed N       seed of the turns and firings (default 1): the same seed
                 plays the same game
  -h, --help     show this help and exit

It raises its open-files limit as far as the system lets it and refuses to
start when that is still too low for N connections.

Summary, on standard output:
  tank-swarm: N clients for S s against ADDRESS:PORT, seed N
  connections made: M, failed: F, lost: L
  lines sent: K, not taken at once: W, unfinished at the end: U
  send time: median T us, p99 T us, max T us
  ticks run: R, late by more than 50 ms: D, missed: X
  failed: COUNT REASON      a line per reason why connections failed
  lost: COUNT REASON        a line per reason why made ones were lost
Failed: never connected. Lost: a send failed later. A line that the system
does not take at once waits for the socket to drain, as the client's blocking
write would, and so do that client's ticks; its send time runs until its last
byte is taken. Unfinished: lines still waiting when the time was up. A tick
that falls due while an earlier one of the same timer still waits is missed,
as with the client's timers.

Exit status 0 when every connection was made and kept and every line went
out, 1 otherwise or when the system does not allow N connections, 2 for bad
arguments.
)";
}

} // namespace swarm
