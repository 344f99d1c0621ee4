// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "command_line/options.h"

#include <algorithm>

namespace command_line {

std::variant<AllTaken, ShowHelp, UsageError> readOptions(std::span<const std::string_view> args,
                                                         std::span<const Option> options)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Help wins wherever it appears, even after valid options, and the arguments after it are
        // not read.
        if (arg == "--help" || arg == "-h")
            return ShowHelp{};

        std::string_view name = arg;
        std::optional<std::string_view> value;
        // Only an argument starting with "--" is split at '='. For example, "--port=80" gives name
        // "--port" and value "80", while "-p=80" is looked up whole.
        if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        const auto option = std::ranges::find(options, name, &Option::name);
        if (option == options.end())
            return UsageError{"unknown argument '" + std::string(arg) + "'"};
        if (option->isFlag && value)
            return UsageError{std::string(name) + " takes no value"};
        if (!value && !option->isFlag) {
            if (i + 1 == args.size())
                return UsageError{std::string(name) + " needs a value"};
            // The next argument is taken as the value whatever it is, so "--name --help" gives
            // "--help" as the value.
            value = args[++i];
        }
        // A flag's take() gets an empty string; its first error ends the reading.
        if (std::optional<std::string> error = option->take(value.value_or("")))
            return UsageError{std::move(*error)};
    }
    return AllTaken{};
}

} // namespace command_line
