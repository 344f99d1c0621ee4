// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "swarm/swarm_options.h"

#include "link/host_address.h"
#include "swarm/utf8_text.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace swarm {

namespace {

constexpr std::uint32_t kMostClients = 65535; // one local port each
// The longest run, one day in seconds.
constexpr std::uint32_t kMostSeconds = 86400;
// Bounds of --speed; the message in its option spells the same two numbers out.
constexpr double kSlowestSpeed = 0.01;
constexpr double kFastestSpeed = 1000;

template <typename Number>
std::optional<Number> parseNumber(std::string_view text, Number lowest, Number highest)
{
    // Whole text or nothing: "12x" stops early and fails stop != end, "-1" is not read as an
    // unsigned number, a value too big for the type gives an error, and then the range is checked,
    // so "--clients 0" is refused since the lowest is 1.
    Number number{};
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end || number < lowest || number > highest)
        return std::nullopt;
    return number;
}

std::string badValue(std::string_view name, const std::string &needs, std::string_view value)
{
    // Example: --port with "x" gives "--port needs a number from 1 to 65535, not 'x'".
    return std::string(name) + " needs " + needs + ", not '" + std::string(value) + "'";
}

std::string range(std::uint64_t lowest, std::uint64_t highest)
{
    return "a number from " + std::to_string(lowest) + " to " + std::to_string(highest);
}

// Keeps a number from lowest to highest; the message for any other value.
template <typename Number>
command_line::Option numberOption(std::string_view name, Number lowest, Number highest,
                                  Number &kept)
{
    // The lambda holds a reference to the kept field, so the options must outlive reading; only a
    // good value is written, so a bad one leaves the field as it was.
    return {name, [name, lowest, highest, &kept](std::string_view value) {
                const std::optional<Number> number = parseNumber(value, lowest, highest);
                if (number)
                    kept = *number;
                return number ? std::nullopt
                              : std::optional(badValue(name, range(lowest, highest), value));
            }};
}

// The option, noting in `given` that the command line has it.
command_line::Option noted(command_line::Option option, std::vector<std::string_view> &given)
{
    // The name is noted before the value is checked, so even a refused value counts as given; an
    // option given twice is noted twice.
    return {option.name,
            [&given, name = option.name, take = std::move(option.take)](std::string_view value) {
                given.push_back(name);
                return take(value);
            }};
}

} // namespace

std::variant<Options, ShowHelp, UsageError> parseOptions(std::span<const std::string_view> args)
{
    Options options;
    std::vector<std::string_view> given;
    // Options of the simulated swarm only: each is noted below, so that a replay can refuse them.
    const command_line::Option simulated[] = {
        numberOption<std::uint32_t>("--clients", 1, kMostClients, options.clients),
        numberOption<std::uint32_t>("--seconds", 1, kMostSeconds, options.seconds),
        numberOption<std::uint64_t>("--seed", 0, UINT64_MAX, options.seed),
        {"--player",
         [&options](std::string_view value) {
             // A value that is not UTF-8 text is refused and leaves no player number.
             options.playerNumber = utf16FromUtf8(value);
             return options.playerNumber ? std::nullopt
                                         : std::optional(badValue("--player", "UTF-8 text", value));
         }},
        {"--separator",
         [&options](std::string_view value) {
             const std::optional<std::u16string> separator = utf16FromUtf8(value);
             // One character means one UTF-16 code unit after conversion: a character that needs
             // two units is refused.
             if (separator && separator->size() == 1)
                 options.decimalSeparator = separator->front();
             return separator && separator->size() == 1
                        ? std::nullopt
                        : std::optional(badValue("--separator", "one character", value));
         }},
    };
    std::vector<command_line::Option> own;
    for (const command_line::Option &option : simulated)
        own.push_back(noted(option, given));
    // --address, --port and --replay are not noted: they go with a replay and with a simulated
    // swarm alike.
    own.push_back(
        {"--address", [&options](std::string_view value) {
             const std::optional<in_addr> address = serverlink::parseDottedDecimal(value);
             if (address)
                 options.address = *address;
             return address ? std::nullopt
                            : std::optional(badValue(
                                  "--address", "a numeric IPv4 address such as 127.0.0.1", value));
         }});
    own.push_back(numberOption<std::uint16_t>("--port", 1, 65535, options.port));
    own.push_back({"--replay", [&options](std::string_view value) {
                       // The value is kept before the check; an empty one still ends the reading
                       // with the error below.
                       options.logToResend = value;
                       return value.empty() ? std::optional(badValue("--replay", "a file", value))
                                            : std::nullopt;
                   }});
    own.push_back(noted(
        {"--speed",
         [&options](std::string_view value) {
             const char *end = value.data() + value.size();
             // Fixed format only: "1e3" reads as 1 and stops at 'e', so stop != end refuses it.
             const auto [stop, error] =
                 std::from_chars(value.data(), end, options.speed, std::chars_format::fixed);
             // The speed is written into the options even when refused; the error ends the parse,
             // so no caller sees it.
             const bool good = !value.empty() && error == std::errc() && stop == end &&
                               options.speed >= kSlowestSpeed && options.speed <= kFastestSpeed;
             return good ? std::nullopt
                         : std::optional(badValue("--speed", "a number from 0.01 to 1000", value));
         }},
        given));
    // Read from left to right up to the first error or help request, each option's lambda writing
    // into options as it goes.
    const auto read = command_line::readOptions(args, own);
    if (const auto *error = std::get_if<UsageError>(&read))
        return *error;
    if (std::holds_alternative<ShowHelp>(read))
        return ShowHelp{};
    // Noted by the wrapper even though --speed is not one of the simulated options.
    const bool speedGiven = std::ranges::find(given, "--speed") != given.end();
    if (options.logToResend) {
        // With a log, --speed is the only noted option allowed; unnoted ones such as --port pass.
        if (std::ranges::any_of(given, [](std::string_view name) { return name != "--speed"; }))
            return UsageError{"--replay plays the log's own connections, lines and times: "
                              "--clients, --seconds, --player, --separator and --seed do not go "
                              "with it"};
        return options;
    }
    // Without --replay a swarm has no recorded times to speed up.
    if (speedGiven)
        return UsageError{"--speed goes with --replay"};
    // Zero can only mean the option was absent, since its range starts at 1; the same holds for
    // --seconds.
    if (options.clients == 0)
        return UsageError{"--clients is required"};
    if (options.seconds == 0)
        return UsageError{"--seconds is required: a swarm always stops by itself"};
    return options;
}

std::string_view usageLine()
{
    // Three lines without a final line end; the same two forms as at the top of the help text.
    return "Usage: tank-swarm --clients N --seconds S [--address A] [--port P] [--player P]\n"
           "                  [--separator C] [--seed N] [--help]\n"
           "       tank-swarm --replay FILE [--speed X] [--address A] [--port P]";
}

std::string_view helpText()
{
    // Raw string: the text is printed exactly as laid out, line ends included.
    return R"(Usage: tank-swarm --clients N --seconds S [--address A] [--port P] [--player P]
                  [--separator C] [--seed N] [--help]
       tank-swarm --replay FILE [--speed X] [--address A] [--port P]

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
  --replay FILE  plays the game that FILE, a saved output of tank-field or
                 tank-server, recorded: one connection for each recorded
                 connection, each line sent at its recorded time, so that a
                 server sees that game with real clients; the log sets the
                 clients, the time and the lines
  --speed X      with --replay, X times as fast, 0.01 to 1000 (default 1)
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

A replay's summary begins "tank-swarm: replay of FILE at Xx: N connections over
S s against ADDRESS:PORT"; each recorded line is a tick, due at its recorded
time, and each line that a connection had left unended goes out without a line
end before it closes. Lines that the log could not be read at are told on
standard error, once each, and skipped.

Exit status 0 when every connection was made and kept and every line went
out, 1 otherwise or when the system does not allow N connections (or the log
cannot be read), 2 for bad arguments.
)";
}

} // namespace swarm
