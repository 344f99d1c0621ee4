// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "swarm/send_times.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

namespace swarm {

// A tick that runs later than this after it fell due counts as late.
inline constexpr std::chrono::milliseconds kLateAfter{50};
// Why a connection failed that had not connected by the end.
inline constexpr const char *kStillConnecting = "still connecting when the time was up";

// What one run did, counted as it went.
struct Summary {
    // Connections that were open at some time, those that never were, and those of the made
    // ones that a failed send closed; the latter two by reason.
    std::uint64_t made = 0;
    std::map<std::string, std::uint64_t> failed;
    std::map<std::string, std::uint64_t> lost;

    // Lines whose every byte the system took, those of them that it did not take in the first
    // call, and lines that were still waiting for the system when the time was up.
    std::uint64_t linesSent = 0;
    std::uint64_t notTakenAtOnce = 0;
    std::uint64_t unfinished = 0;
    SendTimes sendTimes;

    std::uint64_t ticksRun = 0;
    std::uint64_t ticksLate = 0;
    std::uint64_t ticksMissed = 0;

    std::uint64_t failedCount() const;
    std::uint64_t lostCount() const;
    // Every connection made and kept, every line gone out whole.
    bool allWell(std::uint32_t clients) const;
};

// The summary's lines after the header line, each ended by a line feed.
std::string summaryText(const Summary &summary);

} // namespace swarm
