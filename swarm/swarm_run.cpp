// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "swarm/swarm_run.h"

#include "swarm/connection.h"
#include "swarm/swarm_player.h"
#include "swarm/tick_wheel.h"
#include "swarm/writable_watch.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace swarm {

namespace {

using Clock = std::chrono::steady_clock;

// One simulated client; its index in clients_ is also its key in the writable watch and the client
// number of its ticks.
struct Client {
    Connection connection;
    SwarmPlayer player;
    // A tick of each timer that fell due while the connection was waiting, by its due time.
    std::array<std::optional<Clock::time_point>, 2> waitingTicks{};
};

// Drive is slot 0 and flight slot 1 of waitingTicks, which runWaitingTicks relies on to let drive
// win ties.
std::size_t indexOf(Timer timer)
{
    return timer == Timer::Drive ? 0 : 1;
}

std::u16string playerNumberOf(const Options &options, std::uint32_t client)
{
    if (options.playerNumber)
        return *options.playerNumber;
    // Client index 0 plays player "1"; the digits are ASCII, so widening each byte gives the
    // UTF-16 text.
    const std::string digits = std::to_string(client + 1);
    return std::u16string(digits.begin(), digits.end());
}

class Swarm {
public:
    explicit Swarm(const Options &options);
    Summary run();

private:
    void open();
    void waitForEvents(Clock::time_point until);
    void onWritable(std::uint32_t client);
    void onTick(const TickWheel::Tick &tick);
    void runTick(std::uint32_t client, Timer timer, Clock::time_point due);
    void runWaitingTicks(std::uint32_t client);
    void count(std::uint32_t client, Connection::Sent sent);
    void watch(std::uint32_t client);
    void unwatch(std::uint32_t client);
    void closeAll();

    const Options &options_;
    Summary summary_;
    WritableWatch watch_;
    std::vector<Client> clients_;
    // One buffer for every tick's line, reused so that each tick does not build a new string.
    std::string line_;
};

Swarm::Swarm(const Options &options)
    : options_(options)
{
}

Summary Swarm::run()
{
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + std::chrono::seconds(options_.seconds);
    open();
    // Each player presses "start" at its own moment of the first second: its first drive tick
    // comes a period later.
    TickWheel wheel(options_.clients, start + kTickPeriod);
    for (;;) {
        const Clock::time_point now = Clock::now();
        // No tick after the end: the players leave at that moment.
        while (wheel.nextDue() <= now && wheel.nextDue() < end)
            onTick(wheel.take());
        // Ticks due at or after the end are never run, and the loop leaves only after those due
        // before it have run.
        if (now >= end)
            break;
        // Sleeps until the next tick or the end, whichever comes first, handling writable sockets
        // meanwhile.
        waitForEvents(std::min(wheel.nextDue(), end));
    }
    closeAll();
    return std::move(summary_);
}

void Swarm::open()
{
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(options_.port);
    server.sin_addr = options_.address;

    std::uint64_t outOfDescriptors = 0;
    int descriptorError = 0;
    // Every slot is reserved first, so the pushes below never move the clients.
    clients_.reserve(options_.clients);
    for (std::uint32_t client = 0; client < options_.clients; ++client) {
        clients_.push_back(
            {Connection(server), SwarmPlayer(playerNumberOf(options_, client),
                                             options_.decimalSeparator, options_.seed, client)});
        const Connection &connection = clients_.back().connection;
        // A connection may still be connecting, be open at once, or have failed; only the first is
        // watched, until it becomes writable.
        if (connection.state() == Connection::State::Connecting) {
            watch(client);
        } else if (connection.state() == Connection::State::Open) {
            ++summary_.made;
        } else {
            ++summary_.failed[std::strerror(connection.error())];
            if (connection.error() == EMFILE || connection.error() == ENFILE) {
                ++outOfDescriptors;
                descriptorError = connection.error();
            }
        }
    }
    // One message for all connections refused for lack of descriptors, with the last such error's
    // text.
    if (outOfDescriptors != 0)
        std::fprintf(stderr,
                     "tank-swarm: out of open files: %llu of %u connections not opened (%s)\n",
                     static_cast<unsigned long long>(outOfDescriptors), options_.clients,
                     std::strerror(descriptorError));
}

void Swarm::waitForEvents(Clock::time_point until)
{
    watch_.wait(until, [this](std::uint32_t client) { onWritable(client); });
}

void Swarm::onWritable(std::uint32_t client)
{
    Connection &connection = clients_[client].connection;
    // Writable while connecting means the connect has ended; the watch is dropped either way, and
    // an open connection is watched again only when a line waits.
    if (connection.state() == Connection::State::Connecting) {
        unwatch(client);
        connection.finishConnecting();
        if (connection.state() == Connection::State::Open)
            ++summary_.made;
        else
            ++summary_.failed[std::strerror(connection.error())];
        return;
    }
    // Otherwise a line was waiting: sendRest pushes its remaining bytes, and a line still waiting
    // keeps the watch.
    const Connection::Sent sent = connection.sendRest();
    if (sent == Connection::Sent::Waiting)
        return;
    // The line is done or has failed: count it, then run the ticks held meanwhile.
    unwatch(client);
    count(client, sent);
    runWaitingTicks(client);
}

void Swarm::onTick(const TickWheel::Tick &tick)
{
    Client &client = clients_[tick.client];
    // Not yet connected, so "start" is not pressed yet; or gone.
    if (client.connection.state() != Connection::State::Open)
        return;
    // The client's timer delivers one tick when it is free again; this is not that one, since
    // the same timer's next tick is due too.
    if (Clock::now() - tick.due >= kTickPeriod) {
        ++summary_.ticksMissed;
        return;
    }
    // While a line waits, one tick per timer is held by its due time; a second one of the same
    // timer is missed.
    if (client.connection.isWaiting()) {
        std::optional<Clock::time_point> &waiting = client.waitingTicks[indexOf(tick.timer)];
        if (waiting)
            ++summary_.ticksMissed;
        else
            waiting = tick.due;
        return;
    }
    runTick(tick.client, tick.timer, tick.due);
}

void Swarm::runTick(std::uint32_t client, Timer timer, Clock::time_point due)
{
    ++summary_.ticksRun;
    // A held tick is judged by its own due time, so waiting behind a slow line makes it late.
    if (Clock::now() - due > kLateAfter)
        ++summary_.ticksLate;
    SwarmPlayer &player = clients_[client].player;
    line_ = timer == Timer::Drive ? player.driveTick() : player.flightTick();
    // The client's line end, CR LF.
    line_ += "\r\n";
    const Connection::Sent sent = clients_[client].connection.send(line_);
    // A waiting line is counted as sent only once onWritable has seen its last byte taken.
    if (sent == Connection::Sent::Waiting) {
        ++summary_.notTakenAtOnce;
        watch(client);
        return;
    }
    count(client, sent);
}

void Swarm::runWaitingTicks(std::uint32_t client)
{
    auto &waiting = clients_[client].waitingTicks;
    // Stops when the connection fails or a tick's line has to wait again; what is still held waits
    // for the next writable event.
    while (clients_[client].connection.state() == Connection::State::Open &&
           !clients_[client].connection.isWaiting() && (waiting[0] || waiting[1])) {
        // The earlier due tick runs first, drive on a tie.
        const Timer timer = !waiting[1] || (waiting[0] && *waiting[0] <= *waiting[1])
                                ? Timer::Drive
                                : Timer::Flight;
        const Clock::time_point due = *waiting[indexOf(timer)];
        waiting[indexOf(timer)].reset();
        runTick(client, timer, due);
    }
}

void Swarm::count(std::uint32_t client, Connection::Sent sent)
{
    const Connection &connection = clients_[client].connection;
    // A failed send loses the connection, counted by reason; only whole lines count as sent and
    // give a send time.
    if (sent == Connection::Sent::Failed) {
        ++summary_.lost[std::strerror(connection.error())];
        return;
    }
    ++summary_.linesSent;
    summary_.sendTimes.record(connection.lastSendTime());
}

void Swarm::watch(std::uint32_t client)
{
    watch_.watch(clients_[client].connection.fd(), client);
}

void Swarm::unwatch(std::uint32_t client)
{
    watch_.unwatch(clients_[client].connection.fd());
}

void Swarm::closeAll()
{
    for (Client &client : clients_) {
        Connection &connection = client.connection;
        // Every connection is closed so that the server sees each one end; still connecting counts
        // as failed, a line still waiting as unfinished.
        if (connection.state() == Connection::State::Connecting)
            ++summary_.failed[kStillConnecting];
        else if (connection.isWaiting())
            ++summary_.unfinished;
        connection.close();
    }
}

} // namespace

Summary runSwarm(const Options &options)
{
    // Builds a swarm for the options and runs it to the end; the summary is moved out of it.
    return Swarm(options).run();
}

} // namespace swarm
