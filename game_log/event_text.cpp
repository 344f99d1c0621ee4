// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game_log/event_text.h"

#include "core/game_port.h"
#include "game_log/quoting.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <csignal>
#include <cstring>
#include <functional>

namespace game_log {

namespace {

std::string about(std::string_view peer, std::string_view what)
{
    std::string text(peer);
    text += ' ';
    text += what;
    return text;
}

std::string_view signalName(int signal)
{
    // Only these three signals are named. Any other number gives "stopped by a signal", which the
    // reader still takes as a Stopped line because it only checks the "stopped by " start.
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

// With a point whatever the locale.
std::string oneDecimal(double value)
{
    // std::to_chars with fixed format and precision 1 ignores the locale, unlike printf. So -3.04
    // becomes "-3.0", which isDecimal reads back. When the digits do not fit the buffer, the error
    // is set and "?" is written instead.
    std::array<char, 64> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::fixed, 1);
    return error == std::errc() ? std::string(digits.data(), end) : std::string("?");
}

} // namespace

std::string startedText(std::string_view program)
{
    // TANK_VERSION is joined to the neighbouring literals at compile time. readStarted takes
    // everything between the program's space and " started" as the version.
    return std::string(program) + " " TANK_VERSION " started";
}

std::string listeningText(std::string_view endpoint)
{
    return "listening on " + std::string(endpoint);
}

std::string connectedText(std::string_view peer)
{
    return about(peer, "connected");
}

std::string lineText(std::string_view peer, const server::AssembledLine &line)
{
    // The cut flag picks the word, and readConnectionEvent maps "line " and "cut " back to
    // LineKind::Line and LineKind::Cut.
    return about(peer, (line.cut ? "cut " : "line ") + quoted(line.text));
}

std::string partialText(std::string_view peer, std::string_view unended)
{
    return about(peer, "partial " + quoted(unended));
}

std::string disconnectedText(std::string_view peer, int error)
{
    // kClosedWhileIdle is tested first so that it never reaches std::strerror. 0 means a plain
    // close, and any other value is treated as an errno.
    if (error == server::kClosedWhileIdle)
        return about(peer, "disconnected: idle, its place given to a new player");
    return error == 0 ? about(peer, "disconnected")
                      : about(peer, std::string("disconnected: ") + std::strerror(error));
}

std::string acceptFailedText(int error)
{
    return std::string("accept failed: ") + std::strerror(error);
}

std::string refusedText(std::string_view peer, std::string_view reason)
{
    return about(peer, "refused: " + std::string(reason));
}

std::string refusedMoreText(std::string_view address, std::string_view reason, std::uint64_t count)
{
    return about(address, "refused " + std::to_string(count) + " more " +
                              (count == 1 ? "connection: " : "connections: ") +
                              std::string(reason));
}

std::string droppedLinesText(std::string_view peer, std::uint64_t count)
{
    // For example, a count of 2 gives "PEER dropped 2 lines, over its budget". The reader matches
    // on the "dropped " start and this exact ending.
    return about(peer, "dropped " + std::to_string(count) + (count == 1 ? " line" : " lines") +
                           ", over its budget");
}

std::string droppedEventsText(std::uint64_t count)
{
    return "log dropped " + std::to_string(count) + (count == 1 ? " event" : " events") +
           ": its output was not read";
}

std::string stoppedText(int signal)
{
    return "stopped by " + std::string(signalName(signal));
}

std::string tankFieldStartedText(std::optional<std::chrono::seconds> roundLength,
                                 std::chrono::seconds rejoinGrace)
{
    // For a 120 s round and a 30 s grace this gives "tank-field VERSION started, rounds of 120 s,
    // rejoin within 30 s". With no round length the text reads ", untimed rounds", and a grace of
    // 0 leaves the rejoin part out. readStarted expects the rejoin part last.
    return startedText("tank-field") +
           (roundLength ? ", rounds of " + std::to_string(roundLength->count()) + " s"
                        : std::string(", untimed rounds")) +
           (rejoinGrace.count() > 0
                ? ", rejoin within " + std::to_string(rejoinGrace.count()) + " s"
                : std::string());
}

std::string_view notReportNote()
{
    return " (not a report)";
}

std::string_view implausibleNote()
{
    return " (implausible)";
}

std::string hitText(const Hit &hit)
{
    // Both player numbers are quoted so that isHitEvent can unquote them, and the place goes
    // through oneDecimal.
    return std::string(hit.shooterPeer) + ' ' + quoted(hit.shooterNumber) + " hit " +
           std::string(hit.targetPeer) + ' ' + quoted(hit.targetNumber) + " at " +
           oneDecimal(hit.x) + ' ' + oneDecimal(hit.y);
}

std::string rejoinedText(const Rejoined &rejoined)
{
    // Points and hits taken each get a singular or plural word, so 1 point and 2 hits taken read
    // "1 point, 2 hits taken".
    return std::string(rejoined.peer) + ' ' + quoted(rejoined.playerNumber) +
           " rejoined: the place of " + std::string(rejoined.formerPeer) + ", " +
           std::to_string(rejoined.points) + (rejoined.points == 1 ? " point, " : " points, ") +
           std::to_string(rejoined.hitsTaken) +
           (rejoined.hitsTaken == 1 ? " hit taken" : " hits taken");
}

std::string roundOverText(std::span<const Standing> players)
{
    if (players.empty())
        return "round over: nobody played";
    // The span is copied so that the caller's order is kept. The stable sort by descending points
    // leaves tied players in their given order. For example, {"2",3}, {"1",5}, {"3",3} gives round
    // over: "1" 5, "2" 3, "3" 3.
    std::vector<Standing> byPoints(players.begin(), players.end());
    std::ranges::stable_sort(byPoints, std::ranges::greater(), &Standing::points);
    std::string text = "round over:";
    for (const Standing &player : byPoints)
        text += (&player == &byPoints.front() ? " " : ", ") + quoted(player.playerNumber) + ' ' +
                std::to_string(player.points);
    return text;
}

std::string newRoundText()
{
    // readLogEvent compares a whole line against this text and relies on it starting with 'n'.
    return "new round";
}

std::string roundTimeUpText()
{
    // This must also start with 'n' and stay different from newRoundText(), because the reader
    // tells the two kinds apart by exact comparison.
    return "new round (time is up)";
}

std::string windowClosedText()
{
    // This starts with "stopped by " so that the reader classes it as Stopped.
    return "stopped by closing the window";
}

std::string joinText(const std::vector<std::string> &addresses, std::uint16_t port,
                     bool thisMachineOnly)
{
    // Both openings match a prefix that readLogEvent classes as Listening.
    std::string text = thisMachineOnly ? "only this machine can join, at" : "join at";
    for (const std::string &address : addresses)
        text += (&address == &addresses.front() ? " " : " or ") + address;
    text += ", port " + std::to_string(port);
    // The note names core::kGamePort when the server listens elsewhere. For example, port 5000
    // adds " (the client connects to port P only)" whenever 5000 differs from that port.
    if (port != core::kGamePort)
        text += " (the client connects to port " + std::to_string(core::kGamePort) + " only)";
    return text;
}

std::string watchingText(const std::vector<std::string> &pageAddresses)
{
    // readLogEvent calls this with no addresses and uses the result, "watching at", as a prefix,
    // so this text and the reader stay in step.
    std::string text = "watching at";
    for (const std::string &address : pageAddresses)
        text += ' ' + address;
    return text;
}

std::string pageNotServedText(std::string_view reason)
{
    // Called with an empty reason, this gives the "page not served: " prefix that readLogEvent
    // matches.
    return "page not served: " + std::string(reason);
}

} // namespace game_log
