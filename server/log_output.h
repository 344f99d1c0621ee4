// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "descriptors/fd.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace server {

// Enough for some seconds of a thousand players' lines while the output is not read.
inline constexpr std::size_t kLogBufferBytes = 4 * 1024 * 1024;

// Where the log's text goes: a bounded buffer in front of a descriptor that never blocks, so
// that an output that is not read (a paused terminal, a slow pipe) never stops the server. Each
// event's text goes in whole or, when the buffer is full, not at all; the events left out are
// counted. A write that fails for good is told once on standard error, and everything after it
// is dropped.
class LogOutput {
public:
    // Writes to fd, made non-blocking: a terminal on a descriptor of its own, so that the shell's
    // stays as it was; any other output but a file on fd itself, whose flags come back at the end.
    explicit LogOutput(int fd, std::size_t capacity = kLogBufferBytes);
    ~LogOutput();
    LogOutput(const LogOutput &) = delete;
    LogOutput &operator=(const LogOutput &) = delete;

    // Takes one event's text whole, and writes what the output takes now; false when it left the
    // text out for want of room (dropped() counts it) or after a failure.
    bool add(std::string_view text);
    // Events left out since the last clearDropped().
    std::uint64_t dropped() const { return dropped_; }
    void clearDropped() { dropped_ = 0; }

    // The descriptor to watch for writability while pending().
    int fd() const { return fd_; }
    bool pending() const { return written_ < buffer_.size(); }
    // Writes what the output takes now.
    void writable();
    // Waits up to `limit` while the output takes what is left; false, told on standard error,
    // when something was left.
    bool finish(std::chrono::milliseconds limit);
    // The errno of the write that failed, 0 while none has.
    int failure() const { return failure_; }

    // Called when text begins to wait, so that a loop watches fd() for writability.
    std::function<void()> onPending;
    // Called once, when the reader of a pipe or socket has gone (EPIPE).
    std::function<void()> onClosed;

private:
    void write();
    void fail(int error);

    descriptors::Fd own_;
    int fd_;
    int restoredFlags_ = -1;
    std::size_t capacity_;
    std::string buffer_;
    std::size_t written_ = 0;
    std::uint64_t dropped_ = 0;
    int failure_ = 0;
};

} // namespace server
