// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/line_server.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <utility>

namespace server {

namespace {

// Long enough not to spin while out of descriptors, short enough that a waiting client hardly
// notices.
constexpr auto acceptPause = std::chrono::milliseconds(500);

// The size of the one read buffer that every client's recv() shares.
constexpr std::size_t readChunk = 64 * 1024;

// Accepts per readiness of the listener: enough to drain a burst of connections at once, few
// enough that the connected clients wait little for the loop meanwhile.
constexpr int acceptsPerReadiness = 64;

// How often a client's dropped lines, and an address's refused connections, are told at most.
constexpr auto tellingPeriod = std::chrono::seconds(1);

// A client that gave up while it waited, or a call that a signal interrupted: the next may
// succeed.
bool isPassingAcceptError(int error)
{
    return error == ECONNABORTED || error == EINTR;
}

} // namespace

// admission_ reads rules_, the moved-in copy, so rules_ must be declared before admission_.
LineServer::LineServer(const std::string &address, std::uint16_t port, Observer &observer,
                       ServingRules rules)
    : listener_(openListener(address, port))
    , observer_(observer)
    , rules_(std::move(rules))
    , admission_(rules_.limits, rules_.descriptorHeadroom)
    , readBuffer_(readChunk)
{
}

// A snapshot of each client's id and descriptor, in the same order as clients_.
std::vector<ClientSocket> LineServer::clients() const
{
    std::vector<ClientSocket> sockets;
    sockets.reserve(clients_.size());
    for (const Client &client : clients_)
        sockets.push_back({client.id, client.fd.get()});
    return sockets;
}

std::optional<LineServer::Clock::time_point> LineServer::acceptPausedUntil() const
{
    if (Clock::now() < acceptPausedUntil_)
        return acceptPausedUntil_;
    return std::nullopt;
}

void LineServer::listenerReadable()
{
    // Stops after the set number of accepts, or as soon as acceptOne() says that none waits or
    // accepting failed.
    for (int accepted = 0; accepted < acceptsPerReadiness && acceptOne(); ++accepted) {
    }
}

bool LineServer::acceptOne()
{
    Accepted accepted = acceptClient(listener_.fd.get());
    // Returns true when the caller should try again and false when it should stop.
    if (!accepted.fd) {
        if (isPassingAcceptError(accepted.error))
            return true;
        // Else none waits, or accepting fails for now, e.g. for want of descriptors.
        if (accepted.error != EAGAIN && accepted.error != EWOULDBLOCK) {
            // Pausing keeps the loop from polling a listener that stays readable while, e.g., no
            // descriptor is free.
            acceptPausedUntil_ = Clock::now() + acceptPause;
            observer_.acceptFailed(accepted.error);
        }
        return false;
    }
    const Clock::time_point now = Clock::now();
    // When the server is full, the idlest client is closed first to make room. If no client has
    // been idle long enough, admit() then refuses for room.
    if (admission_.refusesOnlyForRoom(accepted.address, accepted.fd.get()))
        closeIdlest(now);
    std::string refusal = admission_.admit(accepted.address, accepted.fd.get());
    if (refusal.empty()) {
        // A failed keep-alive undoes the count that admit() just made.
        if (const int error = enableKeepAlive(accepted.fd.get(), rules_.keepAlive); error != 0) {
            admission_.left(accepted.address);
            refusal = std::string("keep-alive failed: ") + std::strerror(error);
        }
    }
    if (!refusal.empty()) {
        accepted.fd.close();
        refuse(accepted, std::move(refusal), Clock::now());
        return true;
    }
    // Ids come from a counter that only grows, and entries are only appended or erased, so
    // clients_ stays sorted by id for the binary searches below.
    const Client &client = clients_.emplace_back(
        Client{nextId_++, std::move(accepted.fd), std::move(accepted.peer), accepted.address,
               LineAssembler(), LineBudget(rules_.lineRate, now), 0, Clock::time_point{}, now});
    observer_.clientConnected(client.id, client.peer, client.fd.get());
    return true;
}

void LineServer::clientReadable(ClientId id)
{
    // An id that is not found, e.g. a client already gone, is ignored.
    const auto found = std::ranges::lower_bound(clients_, id, {}, &Client::id);
    if (found == clients_.end() || found->id != id)
        return;

    ssize_t received = 0;
    do {
        received = ::recv(found->fd.get(), readBuffer_.data(), readBuffer_.size(), 0);
    } while (received < 0 && errno == EINTR);

    if (received > 0) {
        const Clock::time_point now = Clock::now();
        Client &client = *found;
        // Each line that fits the budget is reported and marks the client as heard. The first drop
        // of a run records its time and queues the client in dropping_, so tellDue() can report
        // the run later.
        client.lines.feed({readBuffer_.data(), static_cast<std::size_t>(received)},
                          [&](const AssembledLine &line) {
                              if (client.budget.take(now)) {
                                  client.heardAt = now;
                                  observer_.lineReceived(id, client.peer, line);
                              } else if (client.dropped++ == 0) {
                                  client.droppingSince = now;
                                  dropping_.emplace_back(now, id);
                              }
                          });
        // Reports the run here already when it is a period old.
        if (client.dropped > 0 && now - client.droppingSince >= tellingPeriod)
            tellDropped(client);
        return;
    }
    // No data yet is not a disconnect.
    if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return;
    // recv() returning 0 is the peer's orderly close, passed on as error 0.
    const int error = received == 0 ? 0 : errno;
    disconnect(found, error);
}

void LineServer::closeIdlest(Clock::time_point now)
{
    const auto idlest = std::ranges::min_element(clients_, {}, &Client::heardAt);
    // Picks the client that has gone longest without a line and closes it only if that time
    // reaches idleAfter.
    if (idlest != clients_.end() && now - idlest->heardAt >= rules_.limits.idleAfter)
        disconnect(idlest, kClosedWhileIdle);
}

void LineServer::disconnect(std::vector<Client>::iterator client, int error)
{
    if (client->dropped > 0)
        tellDropped(*client);
    // Taken out first, so that the observer sees the server without it; closed after the call.
    const Client gone = std::move(*client);
    clients_.erase(client);
    admission_.left(gone.address);
    observer_.clientDisconnected(gone.id, gone.peer, gone.lines.unended(), error);
}

std::variant<ClientId, std::string> LineServer::admitOther(std::uint32_t address)
{
    // An fd of -1 skips the descriptor check. The id comes from the same counter as real clients,
    // so the two never clash.
    if (std::string refusal = admission_.admit(address, -1); !refusal.empty())
        return refusal;
    return nextId_++;
}

void LineServer::otherLeft(std::uint32_t address)
{
    admission_.left(address);
}

void LineServer::refuse(const Accepted &accepted, std::string reason, Clock::time_point now)
{
    // Refusals are folded per address and reason. Once an entry's second is over, a second that
    // counted some is reported and a new second begins, while a second that counted none erases
    // the entry, so this refusal is told in full.
    auto found = refusals_.find({accepted.address, reason});
    if (found != refusals_.end() && found->second.until <= now) {
        const bool counting = found->second.count > 0;
        tellRefusals(found, now);
        if (!counting)
            found = refusals_.end();
    }
    if (found != refusals_.end()) {
        ++found->second.count;
        return;
    }
    observer_.connectionRefused(accepted.peer, reason);
    const std::string address = accepted.peer.substr(0, accepted.peer.rfind(':'));
    refusals_.emplace(RefusalKey{accepted.address, std::move(reason)},
                      Refusals{address, now + tellingPeriod});
}

std::optional<LineServer::Clock::time_point> LineServer::nextTellingDue() const
{
    // The earliest of two times: the oldest queued drop run plus one period, and the end of any
    // refusal entry that has counted some. Entries with no count set no due time.
    std::optional<Clock::time_point> due;
    if (!dropping_.empty())
        due = dropping_.front().first + tellingPeriod;
    for (const auto &[key, refusals] : refusals_)
        if (refusals.count > 0 && (!due || refusals.until < *due))
            due = refusals.until;
    return due;
}

void LineServer::tellDue()
{
    const Clock::time_point now = Clock::now();
    // dropping_ is filled in time order, so the loop can stop at the first entry that is not due.
    // An entry whose client is gone or whose run was already told no longer matches droppingSince
    // and is skipped.
    while (!dropping_.empty() && now - dropping_.front().first >= tellingPeriod) {
        const auto [since, id] = dropping_.front();
        dropping_.pop_front();
        const auto found = std::ranges::lower_bound(clients_, id, {}, &Client::id);
        if (found != clients_.end() && found->id == id && found->dropped > 0 &&
            found->droppingSince == since)
            tellDropped(*found);
    }
    for (auto refusals = refusals_.begin(); refusals != refusals_.end();) {
        // The next iterator is taken first because tellRefusals() may erase this entry.
        const auto next = std::next(refusals);
        if (refusals->second.until <= now)
            tellRefusals(refusals, now);
        refusals = next;
    }
}

void LineServer::tellUntold()
{
    // Everything still counted is reported now, whatever its period, and both queues are cleared.
    for (Client &client : clients_)
        if (client.dropped > 0)
            tellDropped(client);
    dropping_.clear();
    for (const auto &[key, refusals] : refusals_)
        if (refusals.count > 0)
            observer_.refusalsCounted(refusals.address, key.second, refusals.count);
    refusals_.clear();
}

void LineServer::tellDropped(Client &client)
{
    // The exchange sets the count back to 0, so the next dropped line starts a new run.
    observer_.linesDropped(client.id, client.peer, std::exchange(client.dropped, 0));
}

// A second is over: what it counted is told, and the next second counts on; a second that counted
// none ends the folding, so that the next refusal is told in full.
void LineServer::tellRefusals(std::map<RefusalKey, Refusals>::iterator refusals,
                              Clock::time_point now)
{
    if (refusals->second.count == 0) {
        refusals_.erase(refusals);
        return;
    }
    observer_.refusalsCounted(refusals->second.address, refusals->first.second,
                              std::exchange(refusals->second.count, 0));
    refusals->second.until = now + tellingPeriod;
}

} // namespace server
