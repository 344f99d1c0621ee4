// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "launch_rows.h"

#include "child_process.h"
#include "stats.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <set>
#include <stdexcept>
#include <xcb/xcb.h>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kStartUpRounds = 9;
constexpr int kMemoryLaunches = 3;
constexpr auto kMemoryAfter = 5s;
constexpr auto kShowLimit = 15s;
constexpr double kAim = 1.2;

// "Shown" is the X server's MapNotify for a top-level window whose _NET_WM_PID is the launched
// process: seen from outside, the same way for both programs, with nothing added to either.
class MapWatcher {
public:
    MapWatcher()
        : connection_(xcb_connect(nullptr, nullptr), xcb_disconnect)
    {
        if (xcb_connection_has_error(connection_.get()))
            throw std::runtime_error("cannot open the X display");
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data->root;
        const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_.get(), root_, XCB_CW_EVENT_MASK, &events);
        const char name[] = "_NET_WM_PID";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(connection_.get(),
                                  xcb_intern_atom(connection_.get(), 0, sizeof name - 1, name),
                                  nullptr),
            std::free);
        if (!atom)
            throw std::runtime_error("cannot intern _NET_WM_PID");
        pidAtom_ = atom->atom;
    }

    // When the first top-level window of the process was mapped.
    Clock::time_point waitForShown(pid_t pid)
    {
        const auto deadline = Clock::now() + kShowLimit;
        while (const auto mapped = nextMap(deadline)) {
            if (processOf(mapped->window) == pid)
                return mapped->at;
        }
        throw std::runtime_error("a launched program showed no window");
    }

    // The processes whose windows were mapped until the deadline.
    std::set<pid_t> shownUntil(Clock::time_point deadline)
    {
        std::set<pid_t> shown;
        while (const auto mapped = nextMap(deadline)) {
            if (const auto pid = processOf(mapped->window))
                shown.insert(*pid);
        }
        return shown;
    }

private:
    struct Map {
        xcb_window_t window;
        Clock::time_point at;
    };

    std::optional<Map> nextMap(Clock::time_point deadline)
    {
        xcb_connection_t *const connection = connection_.get();
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
                const auto at = Clock::now();
                std::optional<Map> map;
                if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                    const auto *notify = reinterpret_cast<xcb_map_notify_event_t *>(event);
                    if (notify->event == root_ && !notify->override_redirect)
                        map = Map{notify->window, at};
                }
                std::free(event);
                if (map)
                    return map;
            }
            if (xcb_connection_has_error(connection))
                throw std::runtime_error("lost the X display");
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left <= 0ms)
                return std::nullopt;
            pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
            poll(&readable, 1, static_cast<int>(left.count()));
        }
    }

    std::optional<pid_t> processOf(xcb_window_t window)
    {
        xcb_connection_t *const connection = connection_.get();
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(
                connection,
                xcb_get_property(connection, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1),
                nullptr),
            std::free);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
            return std::nullopt;
        return static_cast<pid_t>(
            *static_cast<std::uint32_t *>(xcb_get_property_value(reply.get())));
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection_;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = 0;
};

double millisecondsToShown(MapWatcher &watcher, const char *program)
{
    const auto start = Clock::now();
    ChildProcess launched({program}, ChildProcess::Output::Discard);
    const auto shown = watcher.waitForShown(launched.pid());
    launched.terminate();
    return std::chrono::duration<double, std::milli>(shown - start).count();
}

double peakResidentMib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string field;
    while (status >> field) {
        if (field == "VmHWM:") {
            double kib = 0;
            status >> kib;
            return kib / 1024;
        }
    }
    throw std::runtime_error("no VmHWM for a launched program");
}

} // namespace

std::vector<Row> launchRows()
{
    MapWatcher watcher;
    // Once each first, so that both start from a warm page cache.
    millisecondsToShown(watcher, TANK_CLIENT_PATH);
    millisecondsToShown(watcher, BARE_WINDOW_PATH);
    std::vector<double> clientStartUps;
    std::vector<double> bareStartUps;
    for (int round = 0; round < kStartUpRounds; ++round) {
        // Alternating which goes first evens out any effect of the one before.
        if (round % 2 == 0)
            clientStartUps.push_back(millisecondsToShown(watcher, TANK_CLIENT_PATH));
        bareStartUps.push_back(millisecondsToShown(watcher, BARE_WINDOW_PATH));
        if (round % 2 != 0)
            clientStartUps.push_back(millisecondsToShown(watcher, TANK_CLIENT_PATH));
    }

    // Peak memory does not depend on timing, so these launches run side by side.
    std::vector<ChildProcess> clients;
    std::vector<ChildProcess> bares;
    for (int launch = 0; launch < kMemoryLaunches; ++launch) {
        clients.emplace_back(std::vector<std::string>{TANK_CLIENT_PATH},
                             ChildProcess::Output::Discard);
        bares.emplace_back(std::vector<std::string>{BARE_WINDOW_PATH},
                           ChildProcess::Output::Discard);
    }
    const std::set<pid_t> shown = watcher.shownUntil(Clock::now() + kMemoryAfter);
    std::vector<double> clientPeaks;
    std::vector<double> barePeaks;
    for (int launch = 0; launch < kMemoryLaunches; ++launch) {
        if (!shown.contains(clients[launch].pid()) || !shown.contains(bares[launch].pid()))
            throw std::runtime_error("a program launched for its memory showed no window");
        clientPeaks.push_back(peakResidentMib(clients[launch].pid()));
        barePeaks.push_back(peakResidentMib(bares[launch].pid()));
    }
    for (ChildProcess &program : clients)
        program.terminate();
    for (ChildProcess &program : bares)
        program.terminate();

    const double clientStartUp = median(clientStartUps);
    const double bareStartUp = median(bareStartUps);
    const double clientPeak = median(clientPeaks);
    const double barePeak = median(barePeaks);
    return {{"4a tank-client start-up to window mapped, median of 9",
             fixed(clientStartUp, 1) + " ms",
             "bare 380x480 window: " + fixed(bareStartUp, 1) + " ms",
             ratioVerdict(clientStartUp / bareStartUp, kAim)},
            {"4b tank-client peak RSS at 5 s, median of 3", fixed(clientPeak, 1) + " MiB",
             "bare 380x480 window: " + fixed(barePeak, 1) + " MiB",
             ratioVerdict(clientPeak / barePeak, kAim)}};
}

} // namespace bench
