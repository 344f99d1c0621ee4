// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "repaint_watcher.h"

#include "ready_events.h"

#include <cstdlib>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <xcb/damage.h>

namespace bench::scale {

namespace {

using namespace std::chrono_literals;

// The requests of one repaint reach the X server within this of each other.
constexpr std::uint32_t kSameRepaintMs = 4;

// X replies are allocated with malloc and are the caller's to free; this holder frees one with
// std::free when it leaves scope, and is empty when the request failed and the reply came back
// null.
template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> Owned<Reply> owned(Reply *reply)
{
    return Owned<Reply>(reply, std::free);
}

} // namespace

// Connects to the display that DISPLAY names and uses its first screen's root. Damage events are
// numbered from the extension's first event code, so damageEvent_ keeps that offset for
// collectUntil to match against. The Damage protocol expects its version to be asked before any
// other request of it, and the reply also shows that the extension answers.
RepaintWatcher::RepaintWatcher()
    : connection_(xcb_connect(nullptr, nullptr), xcb_disconnect)
{
    xcb_connection_t *const connection = connection_.get();
    if (xcb_connection_has_error(connection))
        throw std::runtime_error("cannot open the X display");
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present)
        throw std::runtime_error("the X server has no Damage extension");
    damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
    const auto version = owned(xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    if (!version)
        throw std::runtime_error("cannot use the X server's Damage extension");
}

// Searches every 50 ms until the process has a window. The deadline is checked only after an empty
// search, so at least one search always runs. Only the first window found is watched.
void RepaintWatcher::watch(pid_t pid, std::chrono::milliseconds timeout)
{
    xcb_connection_t *const connection = connection_.get();
    const auto deadline = Clock::now() + timeout;
    std::vector<xcb_window_t> windows;
    while ((windows = windowsOf(pid)).empty()) {
        if (Clock::now() > deadline)
            throw std::runtime_error("the watched program showed no window");
        std::this_thread::sleep_for(50ms);
    }
    damage_ = xcb_generate_id(connection);
    // At this level the server sends one event when the damage goes from empty to non-empty.
    // take() empties it again, so that the next change is reported too.
    xcb_damage_create(connection, damage_, windows.front(), XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(connection);
}

void RepaintWatcher::restart()
{
    // Pending events are drained first, so that changes from before the restart are forgotten
    // rather than counted afterwards.
    collectUntil(Clock::now());
    repaintTimes_.clear();
}

void RepaintWatcher::collectUntil(Clock::time_point deadline)
{
    xcb_connection_t *const connection = connection_.get();
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            // The high bit marks an event that was sent by another client; it is masked off so
            // that only the type is compared.
            if ((event->response_type & 0x7F) == damageEvent_)
                take(reinterpret_cast<xcb_damage_notify_event_t *>(event)->timestamp);
            std::free(event);
        }
        if (xcb_connection_has_error(connection))
            throw std::runtime_error("lost the X display");
        // The wait is rounded up, so 0.3 ms left waits 1 ms instead of returning with the deadline
        // not yet reached.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left <= 0ms)
            return;
        support::readyEvents(xcb_get_file_descriptor(connection), POLLIN, left);
    }
}

std::chrono::milliseconds RepaintWatcher::longestGap() const
{
    std::uint32_t longest = 0;
    // With fewer than two repaints this is 0. Unsigned subtraction also gives the right gap when
    // the server's 32-bit millisecond clock wraps.
    for (std::size_t i = 1; i < repaintTimes_.size(); ++i)
        longest = std::max(longest, repaintTimes_[i] - repaintTimes_[i - 1]);
    return std::chrono::milliseconds(longest);
}

std::vector<xcb_window_t> RepaintWatcher::windowsOf(pid_t pid)
{
    xcb_connection_t *const connection = connection_.get();
    const char name[] = "_NET_WM_PID";
    // The length leaves out the terminating null. Only direct children of the root are searched,
    // with two round trips for each child.
    const auto atom = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr));
    const auto tree =
        owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, root_), nullptr));
    std::vector<xcb_window_t> windows;
    if (!atom || !tree)
        return windows;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const auto attributes = owned(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, children[i]), nullptr));
        const auto property = owned(xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, children[i], atom->atom, XCB_ATOM_CARDINAL, 0, 1),
            nullptr));
        // A window counts only when it is mapped and viewable and its property is one 32-bit
        // CARDINAL equal to the pid.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && property &&
            property->format == 32 && xcb_get_property_value_length(property.get()) == 4 &&
            *static_cast<std::uint32_t *>(xcb_get_property_value(property.get())) ==
                static_cast<std::uint32_t>(pid))
            windows.push_back(children[i]);
    }
    return windows;
}

void RepaintWatcher::take(std::uint32_t serverTime)
{
    // Empties the damage, so that the next change of the contents is reported again.
    xcb_damage_subtract(connection_.get(), damage_, XCB_NONE, XCB_NONE);
    xcb_flush(connection_.get());
    // The gap is measured from the previous change, not from the first change of the repaint.
    // Changes at 100, 103, 106 and 111 ms give two repaints: one at 100, where 103 and 106 each
    // come within 4 ms of the one before, and one at 111, which is 5 ms after 106.
    if (repaintTimes_.empty() || serverTime - lastChange_ > kSameRepaintMs)
        repaintTimes_.push_back(serverTime);
    lastChange_ = serverTime;
}

} // namespace bench::scale
