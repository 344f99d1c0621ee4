// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "descriptors/fd.h"
#include "game_log/terminal_log.h"
#include "server/log_output.h"

#include <QByteArray>
#include <cstdint>
#include <string>

namespace support {

// A server's log as the servers' own TerminalLog writes it, at the clock readings that the caller
// sets: into memory, or into a file that the caller opened.
class WrittenLog {
public:
    // 2026-12-16 10:00 UTC, in milliseconds since 1970.
    static constexpr std::int64_t kMorning = 1'797'415'200'000;

    // Into memory when fd is -1.
    explicit WrittenLog(int fd = -1);
    WrittenLog(const WrittenLog &) = delete;
    WrittenLog &operator=(const WrittenLog &) = delete;

    game_log::TerminalLog &log() { return log_; }
    // What the log's clock reads, in milliseconds since 1970 UTC, and the time that has passed,
    // in milliseconds from any start, which stands still unless the caller moves it on.
    std::int64_t reading = kMorning;
    std::int64_t passed = 0;
    // All that it wrote into memory so far.
    std::string text();

private:
    descriptors::Fd memory_;
    server::LogOutput out_;
    game_log::TerminalLog log_;
};

// The time zone of this process while this lives, given as a POSIX rule such as "UTC0" or
// "CET-1CEST,M3.5.0,M10.5.0/3", which needs no zone files.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const QByteArray &rule);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

private:
    QByteArray saved_;
    bool hadOne_;
};

} // namespace support
