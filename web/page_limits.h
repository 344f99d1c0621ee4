// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

namespace web {

// What the page's port may hold at once, from the most viewers that may watch (--max-viewers):
// room for every viewer and for the short connections that load the page, and of both a share
// for one address, so that no one machine can take the port's room from the others.
struct PageLimits {
    explicit PageLimits(int mostViewers);

    int viewers;
    // An eighth of the viewers, as 8 of the game's 64 players may share an address; at least one.
    int viewersPerAddress;
    // Every connection, a viewer's or one that loads the page's files.
    int connections;
    int connectionsPerAddress;

    // The descriptors that the page's port may hold at most: one for each connection, and one
    // for a connection that it accepts only to close.
    int descriptors() const { return connections + 1; }
};

} // namespace web
