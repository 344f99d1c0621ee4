// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "machine.h"

#include <fstream>

namespace bench {

std::string processorModel()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        // The first "model name" line is used. The text from two places past the colon skips the
        // colon and the space after it.
        if (line.starts_with("model name")) {
            const auto colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(colon + 2);
        }
    }
    return "unknown processor";
}

std::string loadAverage()
{
    std::ifstream loadavg("/proc/loadavg");
    std::string oneMinute;
    // The first whitespace-separated field is the 1-minute average. An unreadable file leaves it
    // empty, which becomes "unknown".
    loadavg >> oneMinute;
    return oneMinute.empty() ? "unknown" : oneMinute;
}

} // namespace bench
