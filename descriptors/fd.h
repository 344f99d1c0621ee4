// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

namespace descriptors {

// Owns one file descriptor and closes it when dropped, replaced or closed. A moved-from Fd holds
// none.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) noexcept
        : fd_(fd)
    {
    }
    Fd(Fd &&other) noexcept;
    // Closes the descriptor held so far before taking the other's.
    Fd &operator=(Fd &&other) noexcept;
    ~Fd();

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void close() noexcept;

private:
    int fd_ = -1;
};

} // namespace descriptors
