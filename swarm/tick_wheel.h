// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace swarm {

enum class Timer { Drive, Flight };

// The drive and flight timers of N clients, 1000 ms each, as one round a second. Client n's
// drive timer ticks n/N of a second into the round and its flight timer half a second after, so
// that the ticks of all clients are spread evenly over the second.
class TickWheel {
public:
    using Clock = std::chrono::steady_clock;

    struct Tick {
        std::uint32_t client;
        Timer timer;
        Clock::time_point due;
    };

    // The first round begins at firstRound.
    TickWheel(std::uint32_t clients, Clock::time_point firstRound);

    Clock::time_point nextDue() const;
    // The next tick in order of due time; the wheel moves on past it.
    Tick take();

private:
    struct Slot {
        Clock::duration phase;
        std::uint32_t client;
        Timer timer;
    };

    std::vector<Slot> slots_;
    std::size_t next_ = 0;
    Clock::time_point round_;
};

// The period of every client timer.
inline constexpr std::chrono::milliseconds kTickPeriod{1000};

} // namespace swarm
