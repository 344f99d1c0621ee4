// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/readiness.h"

#include <cerrno>
#include <sys/epoll.h>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace server {

namespace {

// Enough that a wake handles every socket that came ready at once in a busy second, few enough
// that one wake cannot hold the loop for long.
constexpr int batchSize = 256;

} // namespace

// events is the buffer epoll_wait fills, ready the batch handed to the caller, and watched records
// each descriptor's current interest so watch() can tell a first add from a change.
struct Readiness::Kernel {
    descriptors::Fd epoll;
    std::vector<epoll_event> events = std::vector<epoll_event>(batchSize);
    std::vector<Ready> ready;
    // What each watched descriptor is watched for.
    std::unordered_map<int, std::uint32_t> watched;
};

Readiness::Readiness()
    : kernel_(std::make_unique<Kernel>())
{
    // EPOLL_CLOEXEC keeps the epoll descriptor out of any program this process executes.
    kernel_->epoll = descriptors::Fd(::epoll_create1(EPOLL_CLOEXEC));
    if (!kernel_->epoll)
        throw std::system_error(errno, std::generic_category(), "cannot create an epoll set");
    kernel_->ready.reserve(batchSize);
}

Readiness::~Readiness() = default;

bool Readiness::watch(int fd, bool read, bool write)
{
    const std::uint32_t interest = (read ? EPOLLIN : 0u) | (write ? EPOLLOUT : 0u);
    const auto found = kernel_->watched.find(fd);
    // Asking for nothing stops watching; it is true even for a descriptor that was never watched.
    if (interest == 0) {
        if (found != kernel_->watched.end())
            forget(fd);
        return true;
    }
    // The same interest again makes no system call.
    if (found != kernel_->watched.end() && found->second == interest)
        return true;
    epoll_event event{};
    event.events = interest;
    event.data.fd = fd;
    const int operation = found == kernel_->watched.end() ? EPOLL_CTL_ADD : EPOLL_CTL_MOD;
    // The map is updated only after epoll_ctl succeeds, so a refused descriptor (EPERM for a
    // regular file) is not recorded as watched.
    if (::epoll_ctl(kernel_->epoll.get(), operation, fd, &event) != 0)
        return false;
    kernel_->watched[fd] = interest;
    return true;
}

void Readiness::forget(int fd)
{
    // Only a descriptor recorded as watched is removed from the epoll set; the result of that
    // removal is ignored.
    if (kernel_->watched.erase(fd) != 0)
        ::epoll_ctl(kernel_->epoll.get(), EPOLL_CTL_DEL, fd, nullptr);
}

std::span<const Readiness::Ready> Readiness::wait(std::chrono::milliseconds timeout)
{
    kernel_->ready.clear();
    const int count = ::epoll_wait(kernel_->epoll.get(), kernel_->events.data(), batchSize,
                                   timeout.count() < 0 ? -1 : static_cast<int>(timeout.count()));
    // On EINTR count is -1, so the loop below adds nothing and the span is empty.
    if (count < 0 && errno != EINTR)
        throw std::system_error(errno, std::generic_category(), "epoll_wait failed");
    for (int i = 0; i < count; ++i) {
        const std::uint32_t events = kernel_->events[std::size_t(i)].events;
        // An error or hang-up counts as readable so the owner's read reports it; an error also
        // counts as writable so a waiting writer sees the failure too.
        kernel_->ready.push_back({kernel_->events[std::size_t(i)].data.fd,
                                  (events & (EPOLLIN | EPOLLERR | EPOLLHUP | EPOLLRDHUP)) != 0,
                                  (events & (EPOLLOUT | EPOLLERR)) != 0});
    }
    return kernel_->ready;
}

int Readiness::fd() const
{
    // The epoll descriptor is itself readable whenever one of its watched descriptors is ready.
    return kernel_->epoll.get();
}

} // namespace server
