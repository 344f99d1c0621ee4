// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/print_event.h"

#include <cstdio>
#include <ctime>

namespace server {

void printEvent(std::string_view event)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char stamp[sizeof "HH:MM:SS"];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);

    std::printf("%s.%03ld %.*s\n", stamp, now.tv_nsec / 1'000'000, static_cast<int>(event.size()),
                event.data());
    std::fflush(stdout);
}

} // namespace server
