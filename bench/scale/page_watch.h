// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QtGlobal>
#include <chrono>
#include <vector>

namespace bench::scale {

// What the live page's viewers saw while tank-swarm played: a probe player of the bench's own
// moved its tank five times a second, and each viewer noted when each move reached it in a frame.
struct PageWatch {
    // From the probe's report, sent over loopback, to its frame at a viewer: one per move and
    // viewer.
    std::vector<std::chrono::microseconds> latencies;
    // What each viewer received on the average, its WebSocket framing included, over the steady
    // part of the run.
    double bytesPerViewerPerSecond = 0;
};

// Opens `viewers` WebSocket viewers of the page at `pagePort` and the probe's connection to the
// game at `gamePort`, runs the event loop for `seconds` from `start`, and closes them all.
PageWatch watchPage(quint16 gamePort, quint16 pagePort, int viewers,
                    std::chrono::steady_clock::time_point start, std::chrono::seconds seconds);

} // namespace bench::scale
