// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "server/line_server.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game_log {

// Tells apart in the log the connections that share an address:port at one time: a client may
// connect again from the port of a connection whose end the server has yet to read. A connection
// that opens while others from its address:port are open takes the smallest number from 2 up
// that none of them holds, and each of its lines ends with " #N"; any other connection's lines
// end as they always have.
class ConnectionNames {
public:
    void opened(server::ClientId id, std::string_view peer);
    // "" or " #N".
    std::string suffix(server::ClientId id) const;
    void closed(server::ClientId id);

private:
    struct Name {
        std::string peer;
        unsigned number;
    };

    std::unordered_map<server::ClientId, Name> names_;
    // The numbers held by the open connections of each address:port.
    std::unordered_map<std::string, std::vector<unsigned>> taken_;
};

// The end of a line of the connection that holds `number` among those of its address:port.
std::string connectionSuffix(unsigned number);

} // namespace game_log
