// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "swarm/swarm_player.h"

#include "core/heading.h"

#include <utility>

namespace swarm {

namespace {

// One in this many drive ticks comes after a turn of the dial, one in this many flight ticks
// of a shell still in flight is followed by another "gun".
constexpr std::uint64_t kTurnOneIn = 4;
constexpr std::uint64_t kRefireOneIn = 8;

// The dial's values in half degrees: -359 to 360.
constexpr int kLowestDialValue = -359;
constexpr int kDialValues = 720;

// SplitMix64's mixing of one 64-bit word: a few bytes of state per client, where a library
// engine would hold kilobytes, and the same numbers on every system.
std::uint64_t mixed(std::uint64_t word)
{
    word += 0x9E3779B97F4A7C15u;
    word = (word ^ (word >> 30)) * 0xBF58476D1CE4E5B9u;
    word = (word ^ (word >> 27)) * 0x94D049BB133111EBu;
    return word ^ (word >> 31);
}

} // namespace

SwarmPlayer::SwarmPlayer(std::u16string playerNumber, char16_t decimalSeparator, std::uint64_t seed,
                         std::uint32_t clientNumber)
    : client_(std::move(playerNumber))
    , seed_(seed)
    , clientNumber_(clientNumber)
{
    client_.setDecimalSeparator(decimalSeparator);
    turnTheDial();
    client_.fire();
}

std::string SwarmPlayer::driveTick()
{
    pressTheGunIfDue();
    if (choose(kDriveTimer) % kTurnOneIn == 0)
        turnTheDial();
    return client_.drive();
}

std::string SwarmPlayer::flightTick()
{
    pressTheGunIfDue();
    std::string report = client_.flightTick();
    gunDue_ = !client_.isShellFlying() || choose(kFlightTimer) % kRefireOneIn == 0;
    return report;
}

void SwarmPlayer::pressTheGunIfDue()
{
    if (gunDue_)
        client_.fire();
    gunDue_ = false;
}

std::uint64_t SwarmPlayer::choose(Timer timer)
{
    const std::uint64_t stream = std::uint64_t{clientNumber_} << 1 | timer;
    return mixed(mixed(seed_ ^ mixed(stream)) ^ choicesMade_[timer]++);
}

void SwarmPlayer::turnTheDial()
{
    // Any other value of the dial, so that the turn always changes the tank's angle.
    const int current = dialHalfDegrees_ - kLowestDialValue;
    int next = static_cast<int>(choose(kDriveTimer) % (kDialValues - 1));
    if (next >= current)
        ++next;
    dialHalfDegrees_ = next + kLowestDialValue;
    client_.turnTo(core::headingFromDialValue(static_cast<float>(dialHalfDegrees_) / 2));
}

} // namespace swarm
