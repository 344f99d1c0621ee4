// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/help_text.h"

namespace server {

namespace {

// Used for any defaultAddress other than kEveryInterface. The raw string opens with a line end, so
// a blank line separates it from the about paragraph, which ends in its own line end.
constexpr std::string_view thisMachineAddressHelp = R"(
  --address A  numeric IPv4 address to listen on (default 127.0.0.1: this
               machine only). --address 0.0.0.0 listens on every network
               interface and so serves a real game over the LAN.
)";

// Chosen only when defaultAddress equals kEveryInterface, and it also opens with a line end.
constexpr std::string_view everyInterfaceAddressHelp = R"(
  --address A  numeric IPv4 address to listen on (default 0.0.0.0: every
               network interface, so that players on the LAN can join).
               --address 127.0.0.1 serves this machine only.
)";

// Starts with no line end, so its lines follow the address option directly, in the same column
// layout.
constexpr std::string_view sharedOptions =
    R"(  --port N     TCP port, 0 to 65535 (default 1234; 0 picks a free one)
  --max-players N
               players connected at once, at least 1 (default 64)
  --max-per-address N
               connections from one address at once, at least 1 (default 8,
               so that a few clients on one machine can play)
  --allow CIDR only clients from this address or range, e.g. 192.168.1.0/24;
               may be given again for more (default: everyone who can reach
               the address). A connection over a limit is closed at once.
)";

// Placed after the program's own options, so -h stays the last option listed.
constexpr std::string_view helpOption = R"(  -h, --help   show this help and exit
)";

// Begins with its heading right after the program's output section, which must end in a line end.
// The program's own statuses follow it, so they must use the same indentation.
constexpr std::string_view exitStatuses =
    R"(Exit status:
  0  ended by Ctrl-C (SIGINT), SIGTERM or SIGHUP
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
    // The shared options come first; ownUsage goes right after them, so each of its entries needs
    // its own leading space.
    line += " [--address A] [--port N] [--max-players N] [--max-per-address N] [--allow CIDR]";
    line += program.ownUsage;
    line += " [--help]";
    return line;
}

// The usage line and a blank line come first, then the about paragraph and the address option as
// the default address selects it, the shared and own options, help, the output section and the
// exit statuses.
std::string helpText(const ProgramHelp &program)
{
    std::string text = usageLine(program);
    text += "\n\n";
    text += program.about;
    text += program.defaultAddress == kEveryInterface ? everyInterfaceAddressHelp
                                                      : thisMachineAddressHelp;
    text += sharedOptions;
    text += program.ownOptions;
    text += helpOption;
    text += program.output;
    text += exitStatuses;
    text += program.ownStatuses;
    return text;
}

} // namespace server
