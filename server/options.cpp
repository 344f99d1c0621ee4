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
        if (name != "--address" && name != "--port" && ownOption == own.end())
            return UsageError{"unknown argument '" + std::string(arg) + "'"};
        const bool isFlag = ownOption != own.end() && ownOption->isFlag;
        if (isFlag && value)
            return UsageError{std::string(name) + " takes no value"};
        if (!value && !isFlag) {
            if (i + 1 == args.size())
                return UsageError{std::string(name) + " needs a value"};
            value = args[++i];
        }

        if (ownOption != own.end()) {
            if (std::optional<std::string> error = ownOption->take(value.value_or("")))
                return UsageError{std::move(*error)};
        } else if (name == "--address") {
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
