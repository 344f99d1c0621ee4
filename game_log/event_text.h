// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "server/line_assembler.h"
#include "server/line_server.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game_log {

// The servers' terminal lines, as their help lists them, without the time stamp that printEvent()
// puts before each. PEER is a client's address:port.

// The first line of a server's log after the date: the program and its version.
std::string startedText(std::string_view program);
std::string listeningText(std::string_view endpoint);
std::string connectedText(std::string_view peer);
// A whole line or the kept start of a cut one, quoted.
std::string lineText(std::string_view peer, const server::AssembledLine &line);
// The bytes after a client's last line end when it went away, quoted.
std::string partialText(std::string_view peer, std::string_view unended);
// With the reason when error is an errno or server::kClosedWhileIdle, not 0.
std::string disconnectedText(std::string_view peer, int error);
std::string acceptFailedText(int error);
// A connection closed at once, over a limit.
std::string refusedText(std::string_view peer, std::string_view reason);
// More connections from one address (without its port) refused for one reason, since its last
// refused line: ADDRESS refused N more connections: REASON.
std::string refusedMoreText(std::string_view address, std::string_view reason, std::uint64_t count);
// Lines of one connection that were over its budget.
std::string droppedLinesText(std::string_view peer, std::uint64_t count);
// Events that the log could not hold while its output was not read.
std::string droppedEventsText(std::uint64_t count);
std::string stoppedText(int signal);

// tank-field's own terminal lines, beside the ones that it shares with tank-server, as its help
// lists them; the log stamps each with the time.

// The longest timed round: a day, far beyond any game and far from any clock's overflow.
inline constexpr std::chrono::seconds kLongestRound{86400};

// The log's first line after the date: the program, its version, how its rounds end, and how long
// after leaving a player may come back to their place (nothing when not at all).
std::string tankFieldStartedText(std::optional<std::chrono::seconds> roundLength,
                                 std::chrono::seconds rejoinGrace);
// End the line of a line that changed nothing on the field: not a report, or a report that no real
// client can send.
std::string_view notReportNote();
std::string_view implausibleNote();
// SHOOTER "N" hit TARGET "M" at X Y: the peers, their player numbers, and the centre of the shell
// where it met the tank, in field pixels.
struct Hit {
    std::string_view shooterPeer;
    std::string_view shooterNumber;
    std::string_view targetPeer;
    std::string_view targetNumber;
    double x;
    double y;
};
std::string hitText(const Hit &hit);
// PEER "N" rejoined: the place of FORMER, P points, H hits taken: the connection's first report
// brought back the player who had left from FORMER, with the points and hits taken that they have
// again.
struct Rejoined {
    std::string_view peer;
    std::string_view playerNumber;
    std::string_view formerPeer;
    std::uint64_t points;
    std::uint64_t hitsTaken;
};
std::string rejoinedText(const Rejoined &rejoined);
// round over: "N" POINTS, ...: every player who played in the round, most points first; "round
// over: nobody played" when none did. At the time the round ended, before the new round's line.
struct Standing {
    std::string_view playerNumber;
    std::uint64_t points;
};
std::string roundOverText(std::span<const Standing> players);
// By "New round".
std::string newRoundText();
// At the end of a timed round.
std::string roundTimeUpText();
std::string windowClosedText();
// Where players join, after the line of where the server listens: "join at A or B, port N", or
// "only this machine can join, at A, port N", with a note when N is not the client's port.
std::string joinText(const std::vector<std::string> &addresses, std::uint16_t port,
                     bool thisMachineOnly);
// Where the live page is served, each address after the other.
std::string watchingText(const std::vector<std::string> &pageAddresses);
// Why the page is not served, when the game is served without it.
std::string pageNotServedText(std::string_view reason);

} // namespace game_log
