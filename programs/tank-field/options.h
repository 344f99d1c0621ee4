// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "server/options.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tank_field {

inline constexpr std::uint16_t kDefaultPagePort = 8080;
inline constexpr int kDefaultMostViewers = 64;
inline constexpr int kMostViewersAllowed = 1000;
inline constexpr std::chrono::seconds kDefaultRejoinGrace{60};
inline constexpr std::chrono::seconds kLongestRejoinGrace{86400};

struct PageOptions {
    bool serve = true;
    std::uint16_t port = kDefaultPagePort;
    // A port named on the command line must be had; the default one may be taken, and the game
    // is then served without the page.
    bool portNamed = false;
    int mostViewers = kDefaultMostViewers;
};

// tank-field's own options, beside the address and port that every server takes.
struct Options {
    std::optional<std::chrono::seconds> roundLength;
    std::chrono::seconds rejoinGrace = kDefaultRejoinGrace;
    bool window = true;
    PageOptions page;
    // A saved log to play back instead of serving a game.
    std::optional<std::string> replayFile;
    // Started from the desktop's menu, where no terminal shows what it says.
    bool fromMenu = false;
};

// The options that fill `options`, which must outlive the parsing.
std::vector<command_line::Option> programOptions(Options &options);

// For the help: the usage line's part and the lines of these options.
inline constexpr std::string_view kOptionsUsage =
    " [--round-seconds N] [--rejoin-seconds N] [--no-window] [--web-port N | --no-web]"
    " [--max-viewers N] [--replay FILE] [--from-menu]";
inline constexpr std::string_view kOptionsHelp = R"(  --round-seconds N
               timed rounds of N seconds, 1 to 86400, counted down from the
               first report: at the end of each the result shows and the
               scores go back to zero. Without it, only the "New round" button
               ends a round.
  --rejoin-seconds N
               a player who left comes back to their place, colour, points
               and hits taken when a connection from the same address with
               the same player number reports within N seconds, 0 to 86400
               (default 60); 0: every connection is a new player
  --no-window  serve and referee the game without a window and without a
               display; everyone watches the page
  --web-port N serve the live page on TCP port N on the same address
               (default 8080; 0 picks a free one). When the default port is
               taken, the game is served without the page; a port named
               here that is taken ends tank-field with status 3.
  --no-web     serve no page
  --max-viewers N
               at most N browsers watch at once, 1 to 1000 (default 64),
               N/8 of them (at least one) from one address; one more is
               told so and turned away
  --replay FILE
               plays back the game that FILE, a saved output of tank-field or
               tank-server, recorded: the game recomputed, with play, pause,
               speed, seek and a jump to each hit, in the window and on the
               page. It takes no players: the page's options and --address
               apply, the others do not, and the log says how rounds end and
               for how long a player could come back. It does not go with
               --no-window.
  --from-menu  as the menu entry starts it, where no terminal shows what it
               says: a failure to start shows in a message box as well
)";

} // namespace tank_field
