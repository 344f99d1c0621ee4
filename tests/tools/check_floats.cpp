// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// Compares the report number form with the reference method for every finite float, at both
// precisions the report uses. Far too slow for the test suite: `make check-floats` runs it by hand.

#include "link/report_line/report.h"
#include "reference_report_number.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

constexpr std::uint64_t kPatternCount = std::uint64_t{1} << 32;
// Small enough that the threads finish together, large enough that handing out chunks costs
// nothing.
constexpr std::uint64_t kChunkSize = std::uint64_t{1} << 20;
constexpr std::uint64_t kChunkCount = kPatternCount / kChunkSize;
constexpr int kPrecisions[] = {6, 5};
constexpr std::size_t kMismatchesShown = 10;
constexpr std::uint32_t kExponentBits = 0x7F80'0000;
constexpr char16_t kSeparator = u'.';

struct Mismatch {
    std::uint32_t bits;
    int precision;
    std::u16string text;
    std::u16string expected;
};

// Mismatches found so far: the lowest bit patterns, so that the list does not depend on which
// thread got there first.
class MismatchLog {
public:
    void add(std::vector<Mismatch> &found, std::uint64_t count)
    {
        const std::lock_guard lock(mutex_);
        count_ += count;
        shown_.insert(shown_.end(), found.begin(), found.end());
        std::sort(shown_.begin(), shown_.end(), [](const Mismatch &a, const Mismatch &b) {
            return std::tie(a.bits, a.precision) < std::tie(b.bits, b.precision);
        });
        shown_.resize(std::min(shown_.size(), kMismatchesShown));
    }
    std::uint64_t count() const
    {
        const std::lock_guard lock(mutex_);
        return count_;
    }
    std::vector<Mismatch> shown() const
    {
        const std::lock_guard lock(mutex_);
        return shown_;
    }

private:
    mutable std::mutex mutex_;
    std::uint64_t count_ = 0;
    std::vector<Mismatch> shown_;
};

// Checks the finite floats of one chunk at every precision; returns how many comparisons it made.
std::uint64_t checkChunk(std::uint64_t chunk, MismatchLog &log)
{
    std::vector<Mismatch> found;
    std::uint64_t mismatchCount = 0;
    std::uint64_t checked = 0;
    for (std::uint64_t pattern = chunk * kChunkSize; pattern < (chunk + 1) * kChunkSize;
         ++pattern) {
        const auto bits = static_cast<std::uint32_t>(pattern);
        if ((bits & kExponentBits) == kExponentBits)
            continue;
        const auto value = std::bit_cast<float>(bits);
        for (const int precision : kPrecisions) {
            ++checked;
            std::u16string text(serverlink::reportNumberText(value, precision, kSeparator).view());
            std::u16string expected = support::referenceReportNumber(value, precision, kSeparator);
            if (text != expected) {
                ++mismatchCount;
                if (found.size() < kMismatchesShown)
                    found.push_back({bits, precision, std::move(text), std::move(expected)});
            }
        }
    }
    if (mismatchCount != 0)
        log.add(found, mismatchCount);
    return checked;
}

// The texts are plain ASCII with the decimal point.
std::string narrow(const std::u16string &text)
{
    return {text.begin(), text.end()};
}

std::string shortest(float value)
{
    char buffer[32];
    return {buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr};
}

} // namespace

int main()
{
    const unsigned threadCount = std::max(1u, std::thread::hardware_concurrency());
    std::printf("Checking every finite float at precisions 6 and 5 on %u threads\n", threadCount);
    std::fflush(stdout);

    const auto start = std::chrono::steady_clock::now();
    std::atomic<std::uint64_t> nextChunk{0};
    std::atomic<std::uint64_t> chunksDone{0};
    std::atomic<std::uint64_t> checked{0};
    MismatchLog log;
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < threadCount; ++i) {
        threads.emplace_back([&] {
            for (std::uint64_t chunk = nextChunk++; chunk < kChunkCount; chunk = nextChunk++) {
                checked += checkChunk(chunk, log);
                ++chunksDone;
            }
        });
    }

    // One line per 2 %, so that the progress reads the same on a terminal and in a log file.
    for (std::uint64_t reported = 0; reported < 50;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::uint64_t done = chunksDone * 50 / kChunkCount;
        if (done > reported) {
            reported = done;
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%3d %%  %6.0f s  %llu mismatches\n", int(reported * 2), seconds,
                        static_cast<unsigned long long>(log.count()));
            std::fflush(stdout);
        }
    }
    for (std::thread &thread : threads)
        thread.join();

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("Checked %llu values (every finite float at 2 precisions) in %.0f s: %llu "
                "mismatches\n",
                static_cast<unsigned long long>(checked.load()), seconds,
                static_cast<unsigned long long>(log.count()));
    for (const Mismatch &mismatch : log.shown()) {
        std::printf("  %s (bits %08x) at precision %d: %s, reference %s\n",
                    shortest(std::bit_cast<float>(mismatch.bits)).c_str(), mismatch.bits,
                    mismatch.precision, narrow(mismatch.text).c_str(),
                    narrow(mismatch.expected).c_str());
    }
    return log.count() == 0 ? 0 : 1;
}
