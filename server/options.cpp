// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/options.h"

#include "server/exit_status.h"

#include <algorithm>
#include <arpa/inet.h>
#include <charconv>
#include <cstdio>
#include <netinet/in.h>
#include <vector>

namespace server {

namespace {

// std::from_chars rejects a sign and any value over 65535 ("65536" gives result_out_of_range), and
// stop != end rejects trailing text such as "80x"; an empty text is rejected explicitly.
std::optional<std::uint16_t> parsePort(std::string_view text)
{
    std::uint16_t port = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, port);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return port;
}

bool isNumericIpv4(const std::string &text)
{
    // inet_pton with AF_INET accepts only dotted decimal, so a host name such as "localhost" is
    // refused rather than resolved.
    in_addr address{};
    return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

// A count of at least 1, which a limit needs to let anyone play.
std::optional<std::size_t> parseCount(std::string_view text)
{
    std::size_t count = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, count);
    // "0" parses but is refused, as are a sign, trailing text and values beyond std::size_t.
    if (text.empty() || error != std::errc() || stop != end || count == 0)
        return std::nullopt;
    return count;
}

// The options that every server shares, kept into `options`.
std::vector<command_line::Option> sharedOptions(Options &options)
{
    // Builds the usage message, e.g. "--port needs a number from 0 to 65535, not 'x'".
    const auto bad = [](std::string_view name, std::string_view needs, std::string_view value) {
        return std::string(name) + " needs " + std::string(needs) + ", not '" + std::string(value) +
               "'";
    };
    // One handler per count option, writing into `kept` by reference only when the value parses,
    // so a bad value leaves the earlier one in place.
    const auto count = [bad](std::string_view name, std::size_t &kept) {
        return command_line::Option{
            name, [name, bad, &kept](std::string_view value) {
                const std::optional<std::size_t> parsed = parseCount(value);
                if (parsed)
                    kept = *parsed;
                return parsed ? std::nullopt
                              : std::optional(bad(name, "a whole number of at least 1", value));
            }};
    };
    // Each handler captures `options` by reference: the returned options must be read while that
    // Options lives, which parseOptions ensures by reading them before it returns.
    return {
        {"--address",
         [&options, bad](std::string_view value) {
             if (!isNumericIpv4(std::string(value)))
                 return std::optional(
                     bad("--address", "a numeric IPv4 address such as 127.0.0.1", value));
             options.address = value;
             return std::optional<std::string>();
         }},
        {"--port",
         [&options, bad](std::string_view value) {
             const std::optional<std::uint16_t> port = parsePort(value);
             if (!port)
                 return std::optional(bad("--port", "a number from 0 to 65535", value));
             options.port = *port;
             return std::optional<std::string>();
         }},
        count("--max-players", options.limits.maxPlayers),
        count("--max-per-address", options.limits.maxPerAddress),
        {"--allow",
         [&options, bad](std::string_view value) {
             const std::optional<AddressRange> range = parseAddressRange(value);
             if (!range)
                 return std::optional(
                     bad("--allow", "an IPv4 address or range such as 192.168.1.0/24", value));
             // Appends rather than replaces, so every --allow on the command line adds a range.
             options.limits.allowed.push_back(*range);
             return std::optional<std::string>();
         }},
    };
}

} // namespace

std::variant<Options, command_line::ShowHelp, command_line::UsageError>
parseOptions(std::span<const std::string_view> args, std::span<const command_line::Option> own,
             std::string_view address)
{
    Options options;
    // The default is set before the options are read, so that --address overrides it.
    options.address = address;
    std::vector<command_line::Option> all = sharedOptions(options);
    // The program's own options come after the shared ones in the list handed to readOptions.
    all.insert(all.end(), own.begin(), own.end());
    const auto read = command_line::readOptions(args, all);
    if (const auto *error = std::get_if<command_line::UsageError>(&read))
        return *error;
    if (std::holds_alternative<command_line::ShowHelp>(read))
        return command_line::ShowHelp{};
    return options;
}

std::variant<Options, int> readCommandLine(int argc, char **argv, const ProgramHelp &help,
                                           std::span<const command_line::Option> own)
{
    // Skips argv[0], the program name.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto parsed = parseOptions(args, own, help.defaultAddress);
    if (std::holds_alternative<command_line::ShowHelp>(parsed)) {
        const std::string text = helpText(help);
        std::fwrite(text.data(), 1, text.size(), stdout);
        // The help goes to standard output and is not an error.
        return exitStopped;
    }
    if (const auto *error = std::get_if<command_line::UsageError>(&parsed)) {
        // The usage error and the usage line go to standard error, prefixed with the program's
        // name.
        std::fprintf(stderr, "%.*s: %s\n%s\n", static_cast<int>(help.name.size()), help.name.data(),
                     error->message.c_str(), usageLine(help).c_str());
        return exitBadArguments;
    }
    return std::get<Options>(parsed);
}

} // namespace server
