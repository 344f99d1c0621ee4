// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "programs/tank-field/options.h"

#include "programs/tank-field/round_seconds_option.h"

#include <charconv>
#include <string>

namespace tank_field {

namespace {

// from_chars reads base 10 with no sign or blanks allowed and must use up the whole text: "12x"
// stops early and "65536" for a uint16_t is out of range, so both give nullopt.
template <typename Number>
std::optional<Number> wholeNumber(std::string_view text, Number lowest, Number highest)
{
    Number number = 0;
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end || number < lowest || number > highest)
        return std::nullopt;
    return number;
}

// The handler ignores its value and sets `set` to `to`; `set` is held by reference, so it must
// outlive the parsing.
command_line::Option flag(std::string_view name, bool &set, bool to)
{
    return {name,
            [&set, to](std::string_view) -> std::optional<std::string> {
                set = to;
                return std::nullopt;
            },
            true};
}

// A replay is watched in its window: it does not go with --no-window, in either order.
constexpr std::string_view kReplayNeedsWindow = "--replay shows the game in its window: it does "
                                                "not go with --no-window";

} // namespace

// Each handler returns the message for a bad value, or nullopt when it took it; all of them write
// into `options` through references.
std::vector<command_line::Option> programOptions(Options &options)
{
    PageOptions &page = options.page;
    return {
        roundSecondsOption(options.roundLength),
        {"--rejoin-seconds",
         [&options](std::string_view value) -> std::optional<std::string> {
             const auto seconds =
                 wholeNumber<std::chrono::seconds::rep>(value, 0, kLongestRejoinGrace.count());
             if (!seconds)
                 return "--rejoin-seconds needs a whole number of seconds from 0 to " +
                        std::to_string(kLongestRejoinGrace.count()) + ", not '" +
                        std::string(value) + "'";
             options.rejoinGrace = std::chrono::seconds(*seconds);
             return std::nullopt;
         }},
        {"--no-window",
         [&options](std::string_view) -> std::optional<std::string> {
             // --no-window and --replay each check the other, so "--replay F --no-window" fails
             // here and "--no-window --replay F" fails at --replay.
             if (options.replayFile)
                 return std::string(kReplayNeedsWindow);
             options.window = false;
             return std::nullopt;
         },
         true},
        flag("--no-web", page.serve, false),
        flag("--from-menu", options.fromMenu, true),
        {"--web-port",
         [&page](std::string_view value) -> std::optional<std::string> {
             // Zero is accepted, since the help has it pick a free port.
             const auto port = wholeNumber<std::uint16_t>(value, 0, UINT16_MAX);
             if (!port)
                 return "--web-port needs a number from 0 to 65535, not '" + std::string(value) +
                        "'";
             page.port = *port;
             page.portNamed = true;
             // Turns the page back on, so of --no-web and --web-port the one given last decides.
             page.serve = true;
             return std::nullopt;
         }},
        {"--max-viewers",
         [&page](std::string_view value) -> std::optional<std::string> {
             // Number is deduced as int from the bounds, so the result fits
             // PageOptions::mostViewers.
             const auto most = wholeNumber(value, 1, kMostViewersAllowed);
             if (!most)
                 return "--max-viewers needs a number from 1 to " +
                        std::to_string(kMostViewersAllowed) + ", not '" + std::string(value) + "'";
             page.mostViewers = *most;
             return std::nullopt;
         }},
        {"--replay",
         [&options](std::string_view value) -> std::optional<std::string> {
             // An empty name is refused here, before any window check, so its message is the one
             // shown.
             if (value.empty())
                 return "--replay needs the name of a saved log";
             if (!options.window)
                 return std::string(kReplayNeedsWindow);
             options.replayFile = value;
             return std::nullopt;
         }},
    };
}

} // namespace tank_field
