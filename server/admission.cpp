// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/admission.h"

#include <algorithm>
#include <sys/resource.h>

namespace server {

namespace {

// The soft limit as it is now: a program may change it while it runs.
bool withinHeadroom(int fd, int headroom)
{
    // Returns false, refusing nothing, when the limit cannot be read or there is none.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return false;
    // With a soft limit of 1024 and a headroom of 16, descriptor 1008 is refused (1008 + 16 >=
    // 1024) and descriptor 1007 is admitted.
    return rlim_t(fd) + rlim_t(headroom) >= limit.rlim_cur;
}

} // namespace

Admission::Admission(ConnectionLimits limits, int descriptorHeadroom)
    : limits_(std::move(limits))
    , descriptorHeadroom_(descriptorHeadroom)
{
}

// The checks run in a fixed order: the connection itself, then the room for players, then its
// address. The counts grow only when all of them pass.
std::string Admission::admit(std::uint32_t address, int fd)
{
    if (std::string refusal = refusalOfTheConnection(fd, address); !refusal.empty())
        return refusal;
    if (players_ >= limits_.maxPlayers)
        return std::to_string(limits_.maxPlayers) + " players already (--max-players)";
    if (std::string refusal = refusalOfItsAddress(address); !refusal.empty())
        return refusal;
    ++byAddress_[address];
    ++players_;
    return {};
}

// Runs the same checks as admit() without counting anything, so that a caller can make room first
// and then call admit().
bool Admission::refusesOnlyForRoom(std::uint32_t address, int fd) const
{
    return limits_.maxPlayers > 0 && players_ >= limits_.maxPlayers &&
           refusalOfTheConnection(fd, address).empty() && refusalOfItsAddress(address).empty();
}

std::string Admission::refusalOfTheConnection(int fd, std::uint32_t address) const
{
    // An empty allow list admits every address.
    if (!limits_.allowed.empty() &&
        std::ranges::none_of(limits_.allowed, [address](const AddressRange &range) {
            return range.contains(address);
        }))
        return "not in --allow";
    // An fd of -1 skips the descriptor check.
    if (fd >= 0 && withinHeadroom(fd, descriptorHeadroom_))
        return "out of descriptors";
    return {};
}

std::string Admission::refusalOfItsAddress(std::uint32_t address) const
{
    const auto found = byAddress_.find(address);
    // No entry means no connection from that address is counted yet.
    if (found != byAddress_.end() && found->second >= limits_.maxPerAddress)
        return std::to_string(limits_.maxPerAddress) +
               " connections from its address already (--max-per-address)";
    return {};
}

void Admission::left(std::uint32_t address)
{
    const auto found = byAddress_.find(address);
    // An address with no entry is ignored and leaves players_ as it is. An entry is erased at
    // zero, so the map holds only addresses that still have connections.
    if (found == byAddress_.end())
        return;
    --players_;
    if (--found->second == 0)
        byAddress_.erase(found);
}

} // namespace server
