// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// tank-swarm's clients played again, to check what a server received from them.
namespace support {

// The swarm's seed when not told otherwise.
inline constexpr std::uint64_t kDefaultSwarmSeed = 1;

// Empty when client `client` of a swarm (counted from 0), played again, sends exactly these lines
// (without their CR LF), and the game's reader gives back from each one the client's player, kind,
// position and angle; else what differs first.
QString differenceFromSwarmClient(const std::vector<std::string> &lines, std::uint32_t client,
                                  const std::u16string &playerNumber, char16_t decimalSeparator,
                                  std::uint64_t seed = kDefaultSwarmSeed);

// The client of a swarm of `clients` with player numbers 1 to N and the decimal point that sent
// these lines, if any.
std::optional<std::uint32_t> swarmClientOf(const std::vector<std::string> &lines,
                                           std::uint32_t clients,
                                           std::uint64_t seed = kDefaultSwarmSeed);

} // namespace support
