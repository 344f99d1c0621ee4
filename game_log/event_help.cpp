// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game_log/event_help.h"

#include <string_view>

namespace game_log {

namespace {

// These are the event lines shared by both servers' help, with each form followed by its
// explanation beside it or indented below it. The string starts with a newline from the raw
// literal, so it begins on a fresh line after whatever the help printed before. The figures in it,
// such as 4096 characters, 10 lines a second with 20 at once, 30 s and half a second, are plain
// text. They are read from no constant, so a change to any of those limits needs this text edited
// by hand.
constexpr std::string_view serverLines = R"(
Output: one line per event, written at once, each starting with the local
time as HH:MM:SS.mmm. PEER is the client's address:port.
  TIME date YYYY-MM-DD +HH:MM       the local date and its offset from UTC:
                                    first, and whenever either changes
  TIME PROGRAM VERSION started      which program wrote the log
  TIME listening on ADDRESS:PORT
  TIME PEER connected
  TIME PEER line "TEXT"     a line, without its LF or CR LF
  TIME PEER cut "TEXT"      the start of a longer line, as much as fits
                            in 4096 characters of TEXT (4096 bytes of
                            printable ASCII); the rest of it, up to the
                            next LF, is dropped
  TIME PEER partial "TEXT"  bytes after the last line end when the client
                            went away
  TIME PEER disconnected
  TIME PEER disconnected: REASON    when the connection failed, e.g. a reset
  TIME PEER disconnected: idle, its place given to a new player
                            closed by the server to let a new player in:
                            every place was taken, and this connection
                            had sent no line for 30 s, the longest of all
  TIME accept failed: REASON        new clients wait half a second; the
                                    connected ones are served meanwhile
  TIME PEER refused: REASON         closed at once: over a limit, not in
                                    --allow, or out of descriptors
  TIME ADDRESS refused N more connections: REASON
                            more from that address for that reason since
                            its last refused line: once a second at most,
                            and before the last line
  TIME PEER dropped N lines, over its budget
                            lines beyond 10 a second (20 at once) from
                            one connection, neither shown nor played: a
                            second after the first of them, before it
                            leaves, and before the last line
  TIME log dropped N events: its output was not read
                            events that did not fit while standard output
                            was not read (a paused terminal, say)
  TIME stopped by SIGINT            or SIGTERM, or SIGHUP
)";

// This literal has no leading newline. It is appended straight after serverLines, whose last line
// ends with one, so its entries continue the same list in the same layout. It describes only the
// field's extra events, including the started line that stands in place of the plain server's.
constexpr std::string_view fieldLines =
    R"(  TIME tank-field VERSION started, rounds of N s, rejoin within S s
                            or ", untimed rounds": in place of tank-server's
                            line, how rounds end, and for how long after
                            leaving a player may come back (nothing when
                            --rejoin-seconds is 0)
  TIME PEER line "TEXT" (not a report)
                            a line that changed nothing on the field; a
                            cut line is noted so too
  TIME PEER line "TEXT" (implausible)
                            a report that no real client can send, which
                            changed nothing on the field
  TIME PEER "N" hit PEER "M" at X Y
                            a shell of the first PEER, player number N, hit
                            the tank of the second, player M; X Y is the
                            shell's centre then, in the client's field
                            pixels
  TIME PEER "N" rejoined: the place of FORMER, P points, H hits taken
                            the first report of this connection, from the
                            address and with the number of a player who
                            left from FORMER within the grace: the player's
                            place, colour, points and hits taken are back,
                            and the tank is not spawn-protected again
  TIME round over: "N" POINTS, ...
                            the players of the round that ended, most
                            points first, at the time it ended; a timed
                            round in which nobody reported has none
  TIME new round            then every score back to zero, by "New round"
  TIME new round (time is up)
                            the same at the end of a timed round
  TIME join at ADDRESS, port N
                            where players join: each of this machine's LAN
                            addresses, or, on loopback or on no network,
                            "only this machine can join, at ADDRESS, port
                            N"; a note follows when N is not 1234, the
                            client's port
  TIME watching at URL      where a browser shows the game live; one URL
                            for each of this machine's LAN addresses
  TIME page not served: REASON
                            the default page port is taken: the game is
                            served without the page
  TIME stopped by closing the window
)";

// These notes apply to every line rather than to one event, so both helps put them last. They
// describe the " #N" ending that ConnectionNames gives and how lineText escapes TEXT. The text
// ends with an empty line, setting it apart from whatever the help prints next.
constexpr std::string_view textOfLines =
    R"(A connection that opens while another from its address:port is still open
gets a number N from 2 up, and its lines end with " #N". The time never goes
back: if the clock is set back, it goes on as time passes, ahead of the clock,
until the clock has caught up.
In TEXT, printable ASCII stands for itself except \ and ", written \\ and
\"; tab and CR are \t and \r; any other byte is \xNN (lowercase hex).

)";

} // namespace

std::string tankServerOutputHelp()
{
    // Each call builds a fresh string in a fixed order: the events first, then the notes on their
    // texts.
    return std::string(serverLines) + std::string(textOfLines);
}

std::string tankFieldOutputHelp()
{
    // The field's help is the server's with its own events put between the shared list and the
    // notes. A line added to serverLines or textOfLines therefore shows in both helps.
    return std::string(serverLines) + std::string(fieldLines) + std::string(textOfLines);
}

} // namespace game_log
