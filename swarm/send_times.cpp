// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "swarm/send_times.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace swarm {

void SendTimes::record(std::chrono::nanoseconds time)
{
    // Negative times are counted as zero, so they land in bucket 0 and the unsigned cast below
    // never wraps to a huge value.
    const std::chrono::nanoseconds clamped = std::max(time, std::chrono::nanoseconds(0));
    ++counts_[bucketOf(static_cast<std::uint64_t>(clamped.count()))];
    ++count_;
    longest_ = std::max(longest_, clamped);
}

std::chrono::nanoseconds SendTimes::percentile(double share) const
{
    if (count_ == 0)
        return std::chrono::nanoseconds(0);
    // Nearest rank: share 0.99 of 200 sends asks for rank ceil(198) = 198, and a share of 0 still
    // asks for rank 1, the shortest send.
    const auto rank = std::max<std::uint64_t>(
        1, static_cast<std::uint64_t>(std::ceil(share * static_cast<double>(count_))));
    std::uint64_t seen = 0;
    for (int bucket = 0; bucket < kBuckets; ++bucket) {
        seen += counts_[bucket];
        // The first bucket whose running total reaches the rank holds the send of that rank.
        if (seen >= rank) {
            const auto edge = static_cast<std::chrono::nanoseconds::rep>(upperEdgeOf(bucket));
            return std::min(std::chrono::nanoseconds(edge), longest_);
        }
    }
    // Reached only when the rank is past every send, as with a share above 1.
    return longest_;
}

int SendTimes::bucketOf(std::uint64_t nanoseconds)
{
    if (nanoseconds < kExactBelow)
        return static_cast<int>(nanoseconds);
    // The leading bit's place (5 or more) picks the power of two, the next five bits the bucket.
    const int place = std::bit_width(nanoseconds) - 1;
    // Example: 100 ns has bit width 7, so place 6 and sub (100 >> 1) & 31 = 18, giving bucket 32 +
    // 1 * 32 + 18 = 82.
    const auto sub = static_cast<int>((nanoseconds >> (place - 5)) & (kSubBuckets - 1));
    return kExactBelow + (place - 5) * kSubBuckets + sub;
}

std::uint64_t SendTimes::upperEdgeOf(int bucket)
{
    if (bucket < kExactBelow)
        return static_cast<std::uint64_t>(bucket);
    const int place = (bucket - kExactBelow) / kSubBuckets + 5;
    const auto sub = static_cast<std::uint64_t>((bucket - kExactBelow) % kSubBuckets);
    const std::uint64_t width = std::uint64_t{1} << (place - 5);
    // Inverse of bucketOf. For bucket 82: place 6, sub 18, width 2, so ((32 + 18) << 1) + 1 = 101,
    // the largest time that bucketOf puts there.
    return ((kSubBuckets + sub) << (place - 5)) + width - 1;
}

} // namespace swarm
