// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace swarm {

// How long sends took, in fixed memory however long the run: each time falls into a bucket no
// wider than 1/32 of its value, so a percentile is within about 3% of the true one.
class SendTimes {
public:
    void record(std::chrono::nanoseconds time);

    std::uint64_t count() const { return count_; }
    // The time that the given share of the sends (0 to 1) took at most, by nearest rank: the
    // upper edge of its bucket, and never more than the longest. Zero before any record.
    std::chrono::nanoseconds percentile(double share) const;
    std::chrono::nanoseconds longest() const { return longest_; }

private:
    static constexpr int kSubBuckets = 32;
    static constexpr int kExactBelow = kSubBuckets;
    // Times below 32 ns each have a bucket; above, every power of two has 32.
    static constexpr int kBuckets = kExactBelow + (64 - 5) * kSubBuckets;

    static int bucketOf(std::uint64_t nanoseconds);
    static std::uint64_t upperEdgeOf(int bucket);

    std::array<std::uint64_t, kBuckets> counts_{};
    std::uint64_t count_ = 0;
    std::chrono::nanoseconds longest_{0};
};

} // namespace swarm
