// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "ready_events.h"

#include <poll.h>

namespace support {

short readyEvents(int fd, short events, std::chrono::milliseconds timeout)
{
    pollfd watched{fd, events, 0};
    return poll(&watched, 1, static_cast<int>(timeout.count())) > 0 ? watched.revents : 0;
}

} // namespace support
