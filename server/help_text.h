// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "server/listen_addresses.h"

#include <string>
#include <string_view>

namespace server {

// What one server program says of itself in its help; the options and the exit statuses that all
// servers share make up the rest.
struct ProgramHelp {
    std::string_view name;
    // The paragraph after the usage line, ended by a line end.
    std::string_view about;
    // The program's own options: in the usage line, as " [--name V]" each, and their lines, laid
    // out as the shared options' lines, after those.
    std::string_view ownUsage = {};
    std::string_view ownOptions = {};
    // What it prints: its log's lines and how they read, from game_log's help.
    std::string output;
    // Where it listens without --address.
    std::string_view defaultAddress = kThisMachineOnly;
    // Its own exit statuses, after the shared ones, laid out as those.
    std::string_view ownStatuses = {};
};

std::string usageLine(const ProgramHelp &program);
std::string helpText(const ProgramHelp &program);

} // namespace server
