// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "process_status.h"
#include "ready_events.h"
#include "rows.h"

#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <xcb/xcb.h>

namespace bench {

namespace {

using namespace std::chrono_literals;

// The client and its stock-widgets peer start within a few percent of each other: enough rounds
// that the medians' noise stays near one percent on a quiet machine.
constexpr int kStartUpRounds = 41;
constexpr int kMemoryLaunches = 3;
constexpr auto kMemoryAfter = 5s;
constexpr auto kShowLimit = 15s;

struct Program {
    const char *path;
    const char *name;
    double aim; // for the client's figure over this one's
};
const Program kPrograms[] = {
    {TANK_CLIENT_PATH, "tank-client", 0},
    {BARE_WINDOW_PATH, "empty window", 1.2},
    {STOCK_WINDOW_PATH, "stock-widgets window", 1.0},
};

// "Shown" is the X server's MapNotify for a top-level window: seen from outside, the same way for
// every program, with nothing added to any. Only the launched programs use the bench's display,
// and each maps one window, so the maps after a launch are theirs.
class MapWatcher {
public:
    MapWatcher()
    {
        if (xcb_connection_has_error(x_.get()))
            throw std::runtime_error("cannot open the X display");
        const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x_.get())).data->root;
        xcb_change_window_attributes(x_.get(), root, XCB_CW_EVENT_MASK, &events);
        xcb_flush(x_.get());
    }

    // The clock's time of the `count`th map from now; throws when it has not come by `limit`.
    qint64 nthShownAt(int count, const QElapsedTimer &clock, std::chrono::milliseconds limit)
    {
        while (count > 0) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(
                xcb_poll_for_event(x_.get()), std::free);
            if (event) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event.get());
                if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY && !map->override_redirect &&
                    --count == 0)
                    return clock.nsecsElapsed();
                continue;
            }
            const qint64 left = limit.count() - clock.elapsed();
            if (left <= 0 || xcb_connection_has_error(x_.get()))
                throw std::runtime_error("a launched program showed no window in time");
            support::readyEvents(xcb_get_file_descriptor(x_.get()), POLLIN,
                                 std::chrono::milliseconds(left));
        }
        return clock.nsecsElapsed();
    }

private:
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> x_{xcb_connect(nullptr, nullptr),
                                                                    xcb_disconnect};
};

// A launched program, ended when this goes.
struct Launched : QProcess {
    explicit Launched(const Program &program)
    {
        setStandardOutputFile(QProcess::nullDevice());
        setStandardErrorFile(QProcess::nullDevice());
        start(program.path, {});
        if (!waitForStarted())
            throw std::runtime_error(std::string("cannot start ") + program.path);
    }
    ~Launched() override
    {
        kill();
        waitForFinished();
    }
};

double millisecondsToShown(MapWatcher &watcher, const Program &program)
{
    QElapsedTimer clock;
    clock.start();
    const Launched launched(program);
    return milliseconds(watcher.nthShownAt(1, clock, kShowLimit));
}

// Peak memory does not depend on timing, so these launches run side by side.
double medianPeakMib(MapWatcher &watcher, const Program &program)
{
    QElapsedTimer clock;
    clock.start();
    std::deque<Launched> launches;
    for (int launch = 0; launch < kMemoryLaunches; ++launch)
        launches.emplace_back(program);
    watcher.nthShownAt(kMemoryLaunches, clock, kShowLimit);
    std::this_thread::sleep_for(kMemoryAfter - std::chrono::milliseconds(clock.elapsed()));
    std::vector<double> peaks;
    for (const Launched &launched : launches)
        peaks.push_back(double(support::peakResidentKiB(pid_t(launched.processId()))) / 1024);
    return median(peaks);
}

} // namespace

std::vector<Row> launchRows()
{
    constexpr std::size_t kCount = std::size(kPrograms);
    MapWatcher watcher;
    // Once each first, so that all start from a warm page cache.
    for (const Program &program : kPrograms)
        millisecondsToShown(watcher, program);
    std::vector<double> startUps[kCount];
    for (std::size_t round = 0; round < kStartUpRounds; ++round) {
        // Each round starts with another program, which evens out any effect of the one before.
        for (std::size_t turn = 0; turn < kCount; ++turn) {
            const std::size_t which = (round + turn) % kCount;
            startUps[which].push_back(millisecondsToShown(watcher, kPrograms[which]));
        }
    }
    double peaks[kCount];
    for (std::size_t which = 0; which < kCount; ++which)
        peaks[which] = medianPeakMib(watcher, kPrograms[which]);

    std::vector<Row> rows;
    const auto addRow = [&](const Program &peer, const std::string &what, int launches,
                            double client, double other, const char *unit) {
        rows.push_back(
            {"client " + what + " vs " + peer.name + ", median of " + std::to_string(launches),
             fixed(client, 1) + unit, std::string(peer.name) + ": " + fixed(other, 1) + unit,
             ratioVerdict(client / other, peer.aim)});
    };
    for (std::size_t peer = 1; peer < kCount; ++peer) {
        addRow(kPrograms[peer], "start-up", kStartUpRounds, median(startUps[0]),
               median(startUps[peer]), " ms");
        addRow(kPrograms[peer], "peak RSS at " + std::to_string(kMemoryAfter / 1s) + " s",
               kMemoryLaunches, peaks[0], peaks[peer], " MiB");
    }
    return rows;
}

} // namespace bench
