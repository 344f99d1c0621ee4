// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/log_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace server {

namespace {

bool isRegularFile(int fd)
{
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// Past this, the text already written is moved out of the buffer.
constexpr std::size_t compactionBytes = 64 * 1024;

} // namespace

// A regular file is written as it is, with no flag changed: its writes do not wait on a reader. A
// terminal gets a descriptor of its own, opened again through /proc/self/fd with O_NONBLOCK, so
// the shell's descriptor keeps its blocking flag; only when that open fails, or for pipes and
// sockets, is O_NONBLOCK set on fd itself, and the old flags are kept for the destructor.
LogOutput::LogOutput(int fd, std::size_t capacity)
    : fd_(fd)
    , capacity_(capacity)
{
    // A file takes every write at once, and shares its offset with whoever opened it.
    if (isRegularFile(fd))
        return;
    if (::isatty(fd)) {
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        own_ = descriptors::Fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (own_) {
            fd_ = own_.get();
            return;
        }
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0)
        restoredFlags_ = flags;
}

LogOutput::~LogOutput()
{
    // Restores the flags only when the constructor changed them on the shared descriptor.
    if (restoredFlags_ >= 0)
        ::fcntl(fd_, F_SETFL, restoredFlags_);
}

bool LogOutput::add(std::string_view text)
{
    if (failure_ != 0)
        return false;
    // Counts only the bytes not yet written against the capacity: with capacity 100 and 80 bytes
    // buffered of which 30 are written, a 60-byte text makes 50 + 60 = 110 and is dropped whole.
    if (buffer_.size() - written_ + text.size() > capacity_) {
        ++dropped_;
        return false;
    }
    const bool wasPending = pending();
    // While text waits, written_ only grows; past 64 KiB the written prefix is erased before
    // appending, so the string does not grow without end behind a slow reader.
    if (written_ >= compactionBytes) {
        buffer_.erase(0, written_);
        written_ = 0;
    }
    buffer_ += text;
    // When text already waited, the loop already watches fd() and writable() will carry on;
    // onPending is called only when the output goes from nothing waiting to something waiting.
    if (wasPending)
        return true;
    write();
    if (pending() && onPending)
        onPending();
    return true;
}

void LogOutput::writable()
{
    write();
}

void LogOutput::write()
{
    while (pending() && failure_ == 0) {
        // EAGAIN leaves the rest for the next writable(); EINTR retries; any other errno fails for
        // good.
        const ssize_t wrote = ::write(fd_, buffer_.data() + written_, buffer_.size() - written_);
        if (wrote >= 0)
            written_ += std::size_t(wrote);
        else if (errno == EAGAIN || errno == EWOULDBLOCK)
            return;
        else if (errno != EINTR)
            fail(errno);
    }
    if (!pending()) {
        // Once everything is written, the buffer is emptied so the next text starts at offset 0.
        buffer_.clear();
        written_ = 0;
    }
}

bool LogOutput::finish(std::chrono::milliseconds limit)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    write();
    while (pending() && failure_ == 0) {
        // Rounded up, so that 0.3 ms left becomes a 1 ms poll rather than 0 and a spin.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            std::fprintf(stderr,
                         "%s: %zu bytes of the log were not written: its output was not "
                         "read\n",
                         program_invocation_short_name, buffer_.size() - written_);
            // Marks the output failed, so that later add() calls are refused and finishLog()
            // reports the failure.
            failure_ = EAGAIN;
            return false;
        }
        pollfd watched{fd_, POLLOUT, 0};
        if (::poll(&watched, 1, int(left.count())) > 0)
            write();
    }
    return failure_ == 0;
}

void LogOutput::fail(int error)
{
    failure_ = error;
    // Clearing the buffer ends pending(), so write() and finish() stop, and the message above is
    // printed only once.
    buffer_.clear();
    written_ = 0;
    std::fprintf(stderr, "%s: cannot write the log: %s\n", program_invocation_short_name,
                 std::strerror(error));
    if (error == EPIPE && onClosed)
        onClosed();
}

} // namespace server
