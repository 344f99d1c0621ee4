// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "server/serving_rules.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace server {

// Decides, for each connection accepted, whether it may stay, and counts the ones that do, in
// all and by address.
class Admission {
public:
    Admission(ConnectionLimits limits, int descriptorHeadroom);

    // For a connection from `address` (host byte order) that took descriptor `fd`, or -1 for one
    // that takes none of its own: empty when it may stay, and it is counted from now on; else why
    // it is refused, for the log.
    std::string admit(std::uint32_t address, int fd);
    // Whether admit() would refuse it only because every player's place is taken.
    bool refusesOnlyForRoom(std::uint32_t address, int fd) const;
    // A connection that was admitted has gone.
    void left(std::uint32_t address);

private:
    // Why it would be refused, beside the number of players: for what it is, or for its address.
    std::string refusalOfTheConnection(int fd, std::uint32_t address) const;
    std::string refusalOfItsAddress(std::uint32_t address) const;

    ConnectionLimits limits_;
    int descriptorHeadroom_;
    std::size_t players_ = 0;
    std::unordered_map<std::uint32_t, std::size_t> byAddress_;
};

} // namespace server
