// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "swarm/log_resend.h"

#include "swarm/connection.h"
#include "swarm/writable_watch.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace swarm {

namespace {

using Clock = std::chrono::steady_clock;

// Time for the last lines to go out after the last one fell due.
constexpr std::chrono::seconds kDrainTime{2};

struct Line {
    std::string bytes;
    Clock::time_point due;
};

struct Client {
    std::optional<Connection> connection;
    // Due, in order, and not yet handed to the system.
    std::deque<Line> queued;
    // The line that the system has taken part of.
    std::optional<Line> sending;
    // Set by a Closed event: the connection closes once its queue is empty.
    bool closeOnceSent = false;
};

// Replays a recording: it opens each recorded connection and sends its lines at their recorded
// times, scaled by the speed, without blocking on a socket.
class LogPlayer {
public:
    LogPlayer(const Options &options, const game_log::Recording &recording);
    Summary run();

private:
    Clock::time_point dueOf(const game_log::Event &event) const;
    void handle(const game_log::Event &event);
    void onWritable(std::uint32_t client);
    void pump(std::uint32_t client);
    bool anyWaiting() const;
    void closeAll();

    const Options &options_;
    const game_log::Recording &recording_;
    Summary summary_;
    WritableWatch watch_;
    std::vector<Client> clients_;
    sockaddr_in server_{};
    Clock::time_point start_;
};

// Holds one Client per recorded connection, indexed by the event's connection number.
LogPlayer::LogPlayer(const Options &options, const game_log::Recording &recording)
    : options_(options)
    , recording_(recording)
    , clients_(recording.connections.size())
{
    server_.sin_family = AF_INET;
    server_.sin_port = htons(options.port);
    server_.sin_addr = options.address;
}

Clock::time_point LogPlayer::dueOf(const game_log::Event &event) const
{
    // Event times count in milliseconds from the first event and are divided by the speed. An
    // event 3000 ms after the first, at speed 2, is due 1.5 s after start_.
    const std::chrono::duration<double, std::milli> recorded(
        static_cast<double>(event.at - recording_.events.front().at));
    return start_ + std::chrono::duration_cast<Clock::duration>(recorded / options_.speed);
}

Summary LogPlayer::run()
{
    const std::vector<game_log::Event> &events = recording_.events;
    start_ = Clock::now();
    std::size_t next = 0;
    // With no events, end is start_, and the loop's first pass breaks.
    const Clock::time_point end = events.empty() ? start_ : dueOf(events.back()) + kDrainTime;
    for (;;) {
        const Clock::time_point now = Clock::now();
        // Every event already due is handled before waiting, so a late loop catches up in one
        // pass.
        while (next < events.size() && dueOf(events[next]) <= now)
            handle(events[next++]);
        // Once all events are handled, the loop stops when nothing is still connecting or half
        // sent. Otherwise it stops kDrainTime after the last due event.
        if (next == events.size() && (!anyWaiting() || now >= end))
            break;
        // Waits with the next event's due time, or the end, as the deadline, and hands writable
        // clients to onWritable.
        watch_.wait(next < events.size() ? dueOf(events[next]) : end,
                    [this](std::uint32_t client) { onWritable(client); });
    }
    closeAll();
    return std::move(summary_);
}

void LogPlayer::handle(const game_log::Event &event)
{
    Client &client = clients_[event.connection];
    const std::string_view bytes = recording_.bytesOf(event);
    switch (event.kind) {
    case game_log::Event::Kind::Opened:
        // A socket still connecting is watched for writability. One that opened at once counts as
        // made, and one that failed at once is counted under its error text.
        client.connection.emplace(server_);
        if (client.connection->state() == Connection::State::Connecting)
            watch_.watch(client.connection->fd(), event.connection);
        else if (client.connection->state() == Connection::State::Open)
            ++summary_.made;
        else
            ++summary_.failed[std::strerror(client.connection->error())];
        return;
    case game_log::Event::Kind::Line:
        // A recorded line is sent with CRLF appended.
        client.queued.push_back({std::string(bytes) + "\r\n", dueOf(event)});
        break;
    case game_log::Event::Kind::Closed:
        // A Closed event may carry unended text, which is sent as is, without a line end.
        if (!bytes.empty())
            client.queued.push_back({std::string(bytes), dueOf(event)});
        client.closeOnceSent = true;
        break;
    case game_log::Event::Kind::NewRound:
        return;
    }
    pump(event.connection);
}

void LogPlayer::onWritable(std::uint32_t number)
{
    Client &client = clients_[number];
    Connection &connection = *client.connection;
    // Writability while connecting ends the connect. Queued lines then go out through pump, or
    // pump drops them when the connect failed.
    if (connection.state() == Connection::State::Connecting) {
        watch_.unwatch(connection.fd());
        connection.finishConnecting();
        if (connection.state() == Connection::State::Open)
            ++summary_.made;
        else
            ++summary_.failed[std::strerror(connection.error())];
        pump(number);
        return;
    }
    // Otherwise the writability is for the rest of a half-sent line; Waiting keeps the watch.
    const Connection::Sent sent = connection.sendRest();
    if (sent == Connection::Sent::Waiting)
        return;
    watch_.unwatch(connection.fd());
    if (sent == Connection::Sent::Failed) {
        ++summary_.lost[std::strerror(connection.error())];
    } else {
        ++summary_.linesSent;
        summary_.sendTimes.record(connection.lastSendTime());
    }
    // A failed line is counted as lost and dropped too; pump then clears the closed connection's
    // queue.
    client.sending.reset();
    pump(number);
}

// Hands the connection's due lines to the system until one has to wait, and closes it after its
// last one.
void LogPlayer::pump(std::uint32_t number)
{
    Client &client = clients_[number];
    // Lines stay queued while there is no connection, while it is still connecting, or while a
    // line is half sent, so their order holds.
    if (!client.connection || client.connection->state() == Connection::State::Connecting ||
        client.sending)
        return;
    Connection &connection = *client.connection;
    while (connection.state() == Connection::State::Open && !client.queued.empty()) {
        Line line = std::move(client.queued.front());
        client.queued.pop_front();
        ++summary_.ticksRun;
        // Every line handed over counts as a tick; it is late if handed over more than kLateAfter
        // after its due time.
        if (Clock::now() - line.due > kLateAfter)
            ++summary_.ticksLate;
        const Connection::Sent sent = connection.send(line.bytes);
        if (sent == Connection::Sent::Waiting) {
            ++summary_.notTakenAtOnce;
            // The unsent rest is kept in Connection; here the line only marks the client as busy.
            client.sending = std::move(line);
            watch_.watch(connection.fd(), number);
            return;
        }
        if (sent == Connection::Sent::Failed) {
            ++summary_.lost[std::strerror(connection.error())];
        } else {
            ++summary_.linesSent;
            summary_.sendTimes.record(connection.lastSendTime());
        }
    }
    // One that failed to open, or that a failed send closed, sends nothing more.
    if (connection.state() == Connection::State::Closed)
        client.queued.clear();
    else if (client.closeOnceSent)
        connection.close();
}

bool LogPlayer::anyWaiting() const
{
    // Connections still connecting or half sending keep run() going past the last event, until the
    // drain time ends.
    return std::ranges::any_of(clients_, [](const Client &client) {
        return client.sending ||
               (client.connection && client.connection->state() == Connection::State::Connecting);
    });
}

void LogPlayer::closeAll()
{
    for (Client &client : clients_) {
        if (!client.connection)
            continue;
        // At the end, a connection still connecting counts as failed and a half-sent line as
        // unfinished; every connection is closed.
        if (client.connection->state() == Connection::State::Connecting)
            ++summary_.failed[kStillConnecting];
        else if (client.sending)
            ++summary_.unfinished;
        client.connection->close();
    }
}

} // namespace

std::uint32_t peakConnections(const game_log::Recording &recording)
{
    std::uint32_t open = 0;
    std::uint32_t peak = 0;
    // A running count of open connections, raised by each Opened and lowered by each Closed; the
    // peak is its highest value.
    for (const game_log::Event &event : recording.events)
        if (event.kind == game_log::Event::Kind::Opened)
            peak = std::max(peak, ++open);
        else if (event.kind == game_log::Event::Kind::Closed)
            --open;
    return peak;
}

Summary resendLog(const Options &options, const game_log::Recording &recording)
{
    return LogPlayer(options, recording).run();
}

} // namespace swarm
