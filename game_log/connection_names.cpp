// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game_log/connection_names.h"

#include <algorithm>

namespace game_log {

void ConnectionNames::opened(server::ClientId id, std::string_view peer)
{
    std::vector<unsigned> &taken = taken_[std::string(peer)];
    unsigned number = 1;
    // This finds the smallest free number from 1. A lone connection gets 1, which has no suffix.
    // With 1 and 3 held, a new one gets 2.
    while (std::ranges::find(taken, number) != taken.end())
        ++number;
    taken.push_back(number);
    names_.insert_or_assign(id, Name{std::string(peer), number});
}

std::string ConnectionNames::suffix(server::ClientId id) const
{
    const auto found = names_.find(id);
    return found == names_.end() ? std::string() : connectionSuffix(found->second.number);
}

void ConnectionNames::closed(server::ClientId id)
{
    const auto found = names_.find(id);
    if (found == names_.end())
        return;
    // opened() adds to both maps together, so a named id's peer always has an entry here.
    const auto taken = taken_.find(found->second.peer);
    std::erase(taken->second, found->second.number);
    // A peer's list is erased once it is empty, so taken_ holds only peers with an open
    // connection.
    if (taken->second.empty())
        taken_.erase(taken);
    names_.erase(found);
}

std::string connectionSuffix(unsigned number)
{
    // Numbers 1 and 0 give no suffix, so a connection alone on its address:port logs as it always
    // did.
    return number <= 1 ? std::string() : " #" + std::to_string(number);
}

} // namespace game_log
