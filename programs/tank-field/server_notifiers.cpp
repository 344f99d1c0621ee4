// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "programs/tank-field/server_notifiers.h"

#include <QSocketNotifier>
#include <algorithm>
#include <chrono>

namespace tank_field {

namespace {

// This is the upper bound on one pass of the server loop per wake; serveReady() explains the
// choice.
constexpr std::chrono::milliseconds readingBudget{20};

} // namespace

// Events reach this object from the LineServer and are handed to loop_, which takes `next` as the
// observer it passes them on to.
ServerNotifiers::ServerNotifiers(server::LineServer::Observer &next)
    : loop_(next)
{
    // The timer is single-shot because serveReady() re-arms it from the loop's current deadline
    // after every pass. A deadline that has gone away therefore never fires again.
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &ServerNotifiers::serveReady);
}

void ServerNotifiers::watch(server::LineServer &server)
{
    // The loop must serve the server before its descriptor is watched. The notifier is parented to
    // this object, so Qt deletes it with the object.
    loop_.serve(server);
    ready_ = new QSocketNotifier(loop_.fd(), QSocketNotifier::Read, this);
    // Both socket readiness and the deadline timer lead to the same bounded pass in serveReady().
    connect(ready_, &QSocketNotifier::activated, this, &ServerNotifiers::serveReady);
}

void ServerNotifiers::watchLog(server::LogOutput &log)
{
    loop_.watchLog(log);
}

void ServerNotifiers::serveReady()
{
    // Below a frame's time: what came while the window drew is read before it draws again, and
    // no flood of readiness holds the window for longer.
    loop_.runFor(readingBudget);
    // Rounding up keeps the timer from firing just before the deadline and finding nothing due:
    // 1234.2 ms left becomes 1235 ms. A deadline already past gives a negative value, which is
    // clamped to 0 so the timer fires on the next event-loop pass.
    if (const auto until = loop_.deadline()) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(*until - server::LineServer::Clock::now());
        deadline_.start(std::max(left, std::chrono::milliseconds(0)));
    }
    // This signal is emitted after every pass, including one woken by the timer that read nothing.
    emit served();
}

// This and the observer calls below forward each event unchanged to loop_, which keeps the server
// core's handling in one place.
void ServerNotifiers::clientConnected(server::ClientId id, std::string_view peer, int fd)
{
    loop_.clientConnected(id, peer, fd);
}

void ServerNotifiers::lineReceived(server::ClientId id, std::string_view peer,
                                   const server::AssembledLine &line)
{
    loop_.lineReceived(id, peer, line);
}

void ServerNotifiers::linesDropped(server::ClientId id, std::string_view peer, std::uint64_t count)
{
    loop_.linesDropped(id, peer, count);
}

void ServerNotifiers::clientDisconnected(server::ClientId id, std::string_view peer,
                                         std::string_view unended, int error)
{
    loop_.clientDisconnected(id, peer, unended, error);
}

void ServerNotifiers::acceptFailed(int error)
{
    loop_.acceptFailed(error);
}

void ServerNotifiers::connectionRefused(std::string_view peer, std::string_view reason)
{
    loop_.connectionRefused(peer, reason);
}

void ServerNotifiers::refusalsCounted(std::string_view address, std::string_view reason,
                                      std::uint64_t count)
{
    loop_.refusalsCounted(address, reason, count);
}

} // namespace tank_field
