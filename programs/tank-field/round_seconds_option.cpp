// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "programs/tank-field/round_seconds_option.h"

#include <charconv>
#include <string>

namespace tank_field {

// The returned option's handler writes through the captured reference, so every accepted value
// replaces the previous one in `length`.
command_line::Option roundSecondsOption(std::optional<std::chrono::seconds> &length)
{
    return {"--round-seconds", [&length](std::string_view value) -> std::optional<std::string> {
                std::chrono::seconds::rep seconds = 0;
                const char *end = value.data() + value.size();
                // std::from_chars reads base-10 digits with an optional leading minus sign. It
                // accepts no spaces or '+', and an overflow gives result_out_of_range.
                const auto [stop, error] = std::from_chars(value.data(), end, seconds);
                // Requiring stop to reach end rejects trailing text, so "30s" fails. "0" and "-5"
                // parse but fail the lower bound. An empty value also fails, and `length` is left
                // untouched.
                if (value.empty() || error != std::errc() || stop != end || seconds < 1 ||
                    seconds > game_log::kLongestRound.count())
                    return "--round-seconds needs a whole number of seconds from 1 to " +
                           std::to_string(game_log::kLongestRound.count()) + ", not '" +
                           std::string(value) + "'";
                length = std::chrono::seconds(seconds);
                // An empty result means the value was accepted; any returned string is the message
                // for the user.
                return std::nullopt;
            }};
}

} // namespace tank_field
