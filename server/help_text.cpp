// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/help_text.h"

namespace server {

namespace {

constexpr std::string_view sharedOptions = R"(
  --address A  numeric IPv4 address to listen on (default 127.0.0.1: this
               machine only). --address 0.0.0.0 listens on every network
               interface and so serves a real game over the LAN.
  --port N     TCP port, 0 to 65535 (default 1234; 0 picks a free one)
  --max-players N
               players connected at once, at least 1 (default 64)
  --max-per-address N
               connections from one address at once, at least 1 (default 8,
               so that a few clients on one machine can play)
  --allow CIDR only clients from this address or range, e.g. 192.168.1.0/24;
               may be given again for more (default: everyone who can reach
               the address). A connection over a limit is closed at once.
)";

constexpr std::string_view helpOption = R"(  -h, --help   show this help and exit
)";

constexpr std::string_view sharedEvents = R"(
Output: one line per event, written at once, each starting with the local
time as HH:MM:SS.mmm. PEER is the client's address:port.
  TIME date YYYY-MM-DD +HH:MM       the local date and its offset from UTC:
                                    first, and whenever either changes
  TIME PROGRAM VERSION started      which program wrote the log
  TIME listening on ADDRESS:PORT
  TIME PEER connected
  TIME PEER line "TEXT"     a line, without its LF or CR LF
  TIME PEER cut "TEXT"      the first 4096 bytes of a longer line; the
                            rest of it, up to the next LF, is dropped
  TIME PEER partial "TEXT"  bytes after the last line end when the client
                            went away
  TIME PEER disconnected
  TIME PEER disconnected: REASON    when the connection failed, e.g. a reset
  TIME accept failed: REASON        new clients wait half a second; the
                                    connected ones are served meanwhile
  TIME PEER refused: REASON         closed at once: over a limit, not in
                                    --allow, or out of descriptors
  TIME PEER dropped N lines, over its budget
                            lines beyond 10 a second (20 at once) from
                            one connection, neither shown nor played; at
                            most once a second, and before it leaves
  TIME log dropped N events: its output was not read
                            events that did not fit while standard output
                            was not read (a paused terminal, say)
  TIME stopped by SIGINT            or SIGTERM, or SIGHUP
)";

constexpr std::string_view textAndStatuses =
    R"(A connection that opens while another from its address:port is still open
gets a number N from 2 up, and its lines end with " #N". The time never goes
back: if the clock is set back, it holds until the clock has caught up.
In TEXT, printable ASCII stands for itself except \ and ", written \\ and
\"; tab and CR are \t and \r; any other byte is \xNN (lowercase hex).

Exit status:
  0  stopped by Ctrl-C (SIGINT), SIGTERM or SIGHUP
  1  it cannot listen for another reason (e.g. an address that is not this
     machine's), or it failed while serving, or it could not write all of
     its output (said on standard error; a closed output stops it as
     SIGTERM does)
  2  bad arguments
  3  the address is in use: another program, most likely a server, already
     listens on that port
)";

} // namespace

std::string usageLine(const ProgramHelp &program)
{
    std::string line = "Usage: ";
    line += program.name;
    line += " [--address A] [--port N] [--max-players N] [--max-per-address N] [--allow CIDR]";
    line += program.ownUsage;
    line += " [--help]";
    return line;
}

std::string helpText(const ProgramHelp &program)
{
    std::string text = usageLine(program);
    text += "\n\n";
    text += program.about;
    text += sharedOptions;
    text += program.ownOptions;
    text += helpOption;
    text += sharedEvents;
    text += program.ownEvents;
    text += textAndStatuses;
    return text;
}

} // namespace server
