// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "floor_start.h"

#include "descriptors/open_files_limit.h"

#include <cstdio>

namespace bench::scale {

namespace {

// Written by the SIGTERM handler and read by floorStopped(); being volatile sig_atomic_t, a write
// from inside the handler is seen by the loop once the handler returns.
volatile std::sig_atomic_t stopped = 0;

void onStop(int)
{
    stopped = 1;
}

} // namespace

FloorStart startFloor()
{
    descriptors::raiseOpenFilesLimit();
    FloorStart start{server::openListener("127.0.0.1", 0), {}};
    std::printf("listening on %s\n", start.listener.endpoint.c_str());
    std::fflush(stdout);

    struct sigaction action {};
    action.sa_handler = onStop;
    sigaction(SIGTERM, &action, nullptr);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    // SIGTERM stays blocked outside the wait, so it can only arrive inside epoll_pwait with
    // whileWaiting, the mask as it was before, and the loop checks floorStopped() again before the
    // next wait.
    sigprocmask(SIG_BLOCK, &blocked, &start.whileWaiting);
    return start;
}

bool floorStopped()
{
    return stopped != 0;
}

} // namespace bench::scale
