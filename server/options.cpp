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
    in_addr address{};
    return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

// A count of at least 1, which a limit needs to let anyone play.
std::optional<std::size_t> parseCount(std::string_view text)
{
    std::size_t count = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, count);
    if (text.empty() || error != std::errc() || stop != end || count == 0)
        return std::nullopt;
    return count;
}

constexpr std::string_view sharedNames[] = {"--address", "--port", "--max-players",
                                            "--max-per-address", "--allow"};

// One shared option's value into `options`; the message for a bad one.
std::optional<std::string> takeShared(std::string_view name, std::string_view value,
                                      Options &options)
{
    const auto bad = [&](std::string_view needs) {
        return std::string(name) + " needs " + std::string(needs) + ", not '" + std::string(value) +
               "'";
    };
    if (name == "--address") {
        if (!isNumericIpv4(std::string(value)))
            return bad("a numeric IPv4 address such as 127.0.0.1");
        options.address = value;
    } else if (name == "--port") {
        const std::optional<std::uint16_t> port = parsePort(value);
        if (!port)
            return bad("a number from 0 to 65535");
        options.port = *port;
    } else if (name == "--allow") {
        const std::optional<AddressRange> range = parseAddressRange(value);
        if (!range)
            return bad("an IPv4 address or range such as 192.168.1.0/24");
        options.limits.allowed.push_back(*range);
    } else {
        const std::optional<std::size_t> count = parseCount(value);
        if (!count)
            return bad("a whole number of at least 1");
        (name == "--max-players" ? options.limits.maxPlayers : options.limits.maxPerAddress) =
            *count;
    }
    return std::nullopt;
}

} // namespace

std::variant<Options, ShowHelp, UsageError> parseOptions(std::span<const std::string_view> args,
                                                         std::span<const ProgramOption> own)
{
    Options options;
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
        const auto ownOption = std::ranges::find(own, name, &ProgramOption::name);
        const bool shared = std::ranges::find(sharedNames, name) != std::end(sharedNames);
        if (!shared && ownOption == own.end())
            return UsageError{"unknown argument '" + std::string(arg) + "'"};
        const bool isFlag = ownOption != own.end() && ownOption->isFlag;
        if (isFlag && value)
            return UsageError{std::string(name) + " takes no value"};
        if (!value && !isFlag) {
            if (i + 1 == args.size())
                return UsageError{std::string(name) + " needs a value"};
            value = args[++i];
        }

        std::optional<std::string> error =
            shared ? takeShared(name, *value, options) : ownOption->take(value.value_or(""));
        if (error)
            return UsageError{std::move(*error)};
    }
    return options;
}

std::variant<Options, int> readCommandLine(int argc, char **argv, const ProgramHelp &help,
                                           std::span<const ProgramOption> own)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto parsed = parseOptions(args, own);
    if (std::holds_alternative<ShowHelp>(parsed)) {
        const std::string text = helpText(help);
        std::fwrite(text.data(), 1, text.size(), stdout);
        return exitStopped;
    }
    if (const auto *error = std::get_if<UsageError>(&parsed)) {
        std::fprintf(stderr, "%.*s: %s\n%s\n", static_cast<int>(help.name.size()), help.name.data(),
                     error->message.c_str(), usageLine(help).c_str());
        return exitBadArguments;
    }
    return std::get<Options>(parsed);
}

} // namespace server
