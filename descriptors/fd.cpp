// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "descriptors/fd.h"

#include <unistd.h>
#include <utility>

namespace descriptors {

Fd::Fd(Fd &&other) noexcept
    : fd_(std::exchange(other.fd_, -1))
{
}

Fd &Fd::operator=(Fd &&other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

Fd::~Fd()
{
    close();
}

void Fd::close() noexcept
{
    // Linux frees the descriptor even when close() fails, so it is never retried.
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
}

} // namespace descriptors
