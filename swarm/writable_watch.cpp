// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "swarm/writable_watch.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <sys/epoll.h>
#include <system_error>

namespace swarm {

namespace {

// The most events taken from one epoll_wait; any others stay ready for the next call.
constexpr int kEventsAtOnce = 256;

// Reads errno as the failing call left it, so it must run before anything else can change it.
[[noreturn]] void throwSystemError(const char *what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

WritableWatch::WritableWatch()
    : queue_(::epoll_create1(EPOLL_CLOEXEC))
{
    if (!queue_)
        throwSystemError("cannot create the event queue");
}

void WritableWatch::watch(int fd, std::uint32_t number)
{
    epoll_event event{};
    // Level-triggered: the socket is reported on every wait for as long as it stays writable,
    // until it is unwatched.
    event.events = EPOLLOUT;
    // The caller's number comes back in each event, so the caller needs no lookup by descriptor.
    event.data.u32 = number;
    if (::epoll_ctl(queue_.get(), EPOLL_CTL_ADD, fd, &event) != 0)
        throwSystemError("cannot watch a connection");
}

void WritableWatch::unwatch(int fd)
{
    ::epoll_ctl(queue_.get(), EPOLL_CTL_DEL, fd, nullptr);
}

void WritableWatch::wait(Clock::time_point until,
                         const std::function<void(std::uint32_t number)> &writable)
{
    // Rounded up, so that the loop does not wake just before a tick and spin until it is due.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    std::array<epoll_event, kEventsAtOnce> events;
    const int ready = ::epoll_wait(queue_.get(), events.data(), kEventsAtOnce,
                                   static_cast<int>(std::max<long long>(wait.count(), 0)));
    // A signal that cuts the wait short is no error: ready is then -1, so the loop below calls
    // nothing.
    if (ready < 0 && errno != EINTR)
        throwSystemError("cannot wait for the connections");
    for (int i = 0; i < ready; ++i)
        writable(events[static_cast<std::size_t>(i)].data.u32);
}

} // namespace swarm
