// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "server/terminal_log.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <string>

namespace support {

// A server's log as the servers' own TerminalLog writes it, at the clock readings that the caller
// sets: into memory, or into a file of the caller's.
class WrittenLog {
public:
    // 2026-12-16 10:00 UTC, in milliseconds since 1970.
    static constexpr std::int64_t kMorning = 1'797'415'200'000;

    explicit WrittenLog(std::FILE *out = nullptr);
    ~WrittenLog();
    WrittenLog(const WrittenLog &) = delete;
    WrittenLog &operator=(const WrittenLog &) = delete;

    server::TerminalLog &log() { return log_; }
    // What the log's clock reads, in milliseconds since 1970 UTC.
    std::int64_t reading = kMorning;
    // All that it wrote into memory so far.
    std::string text();

private:
    char *memory_ = nullptr;
    std::size_t size_ = 0;
    std::FILE *out_;
    bool ownsOut_;
    server::TerminalLog log_;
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
