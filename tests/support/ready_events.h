// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <chrono>

namespace support {

// Waits for one descriptor to show any of `events` (POLLIN, POLLOUT...) within the time: the
// events that it shows then, with POLLERR and POLLHUP, which poll() always reports; 0 when none
// came in time.
short readyEvents(int fd, short events, std::chrono::milliseconds timeout);

} // namespace support
