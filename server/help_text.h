// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <string>
#include <string_view>

namespace server {

// What one server program says of itself in its help; the options, the output and the exit
// statuses that all servers share make up the rest.
struct ProgramHelp {
    std::string_view name;
    // The paragraph after the usage line, ended by a line end.
    std::string_view about;
    // The program's own options: in the usage line, as " [--name V]" each, and their lines, laid
    // out as the shared options' lines, after those.
    std::string_view ownUsage = {};
    std::string_view ownOptions = {};
    // Output lines of its own, laid out as the shared ones, after those.
    std::string_view ownEvents = {};
};

std::string usageLine(const ProgramHelp &program);
std::string helpText(const ProgramHelp &program);

} // namespace server
