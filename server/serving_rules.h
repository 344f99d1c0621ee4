// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "server/address_range.h"

#include <chrono>
#include <cstddef>
#include <vector>

namespace server {

// Who may play, as the command line sets it: defaults that fit a game on a LAN, where a few
// clients may share one machine.
struct ConnectionLimits {
    std::size_t maxPlayers = 64;
    std::size_t maxPerAddress = 8;
    // Empty: everyone who can reach the listening address.
    std::vector<AddressRange> allowed;
    // While every player's place is taken, a connection that has sent no line for this long gives
    // its place to one that comes, so that idle connections cannot keep players out.
    std::chrono::seconds idleAfter{30};
};

// TCP keep-alive on every client's socket, so that a peer that vanished (a laptop asleep, out of
// the Wi-Fi) is seen to leave after idle + probes x interval, about a minute. The probes carry
// no data: a client sees nothing of them.
struct KeepAlive {
    std::chrono::seconds idle{30};
    std::chrono::seconds interval{10};
    int probes = 3;
};

// What one connection may send: a token bucket. The client sends two lines a second at most,
// and after a stall of its own event loop both of its timers fire at once; the burst covers a
// stall of the server's of ten seconds too.
struct LineRate {
    double perSecond = 10;
    double burst = 20;
};

struct ServingRules {
    ConnectionLimits limits;
    // Descriptors below the soft limit that clients never take, for what the program opens later
    // on its own (a window's painting threads, say): a connection that would take one is refused.
    int descriptorHeadroom = 8;
    KeepAlive keepAlive;
    LineRate lineRate;
};

} // namespace server
