// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "seat/seats.h"

#include "seat/player_number.h"
#include "seat/seat_token.h"

#include <algorithm>
#include <utility>

namespace seat {

namespace {

// As LineServer tells a client's dropped lines.
constexpr auto kDroppedTellingPeriod = std::chrono::seconds(1);

// What a limit that refused a seat means to its player. The log keeps the server's own reason.
std::string refusalWords(std::string_view reason)
{
    // Matched by the end of the server's reason; any other ending gets the general words.
    if (reason.ends_with("(--max-players)"))
        return "The game is full: try again when a player has left.";
    if (reason.ends_with("(--max-per-address)"))
        return "Too many players from your address already.";
    if (reason.ends_with("--allow"))
        return "This game takes no players from your address.";
    return "The game takes no more players just now: try again later.";
}

// Empty means nothing due, so the result is empty only when both are.
std::optional<Seats::Clock::time_point> earlier(std::optional<Seats::Clock::time_point> a,
                                                std::optional<Seats::Clock::time_point> b)
{
    if (a && b)
        return std::min(*a, *b);
    return a ? a : b;
}

} // namespace

Seats::Seats(server::LineServer &server, server::LineServer::Observer &game, SeatRules rules)
    : server_(server)
    , game_(game)
    , rules_(rules)
{
}

Answer Seats::join(SocketId socket, std::uint32_t address, std::string peer,
                   std::u16string_view playerNumber, Clock::time_point now)
{
    // One seat per socket, refused before the number is checked or anything is counted.
    if (bySocket_.contains(socket))
        return std::string("This page plays already.");
    std::variant<std::u16string, std::string> number = seatPlayerNumber(playerNumber);
    if (const std::string *refusal = std::get_if<std::string>(&number))
        return *refusal;
    // Before the seat counts, so that a system without random bits leaves no count behind.
    std::string token = newSeatToken();
    // From here the server counts the address; leave gives it back with otherLeft.
    std::variant<server::ClientId, std::string> admitted = server_.admitOther(address);
    if (const std::string *reason = std::get_if<std::string>(&admitted)) {
        // The game logs the server's own reason, as for a refused client; the player gets plainer
        // words.
        game_.connectionRefused(peer, *reason);
        return refusalWords(*reason);
    }
    const server::ClientId id = std::get<server::ClientId>(admitted);
    // The refusal case returned above, so number holds the text here.
    client_logic::Client client(std::get<std::u16string>(std::move(number)),
                                rules_.decimalSeparator);
    Seat &seat = seats_
                     .emplace(id, Seat{.id = id,
                                       .peer = std::move(peer),
                                       .address = address,
                                       .token = token,
                                       .client = std::move(client),
                                       .budget = server::LineBudget(rules_.lineRate, now),
                                       .socket = socket})
                     .first->second;
    bySocket_.emplace(socket, id);
    byToken_.emplace(std::move(token), id);
    // The game hears of the seat only once all three maps hold it; peer is read from the seat
    // because it was moved in.
    game_.clientConnected(id, seat.peer, -1);
    return taken(seat, std::nullopt);
}

Answer Seats::rejoin(SocketId socket, std::string_view token)
{
    if (bySocket_.contains(socket))
        return std::string("This page plays already.");
    const auto found = byToken_.find(std::string(token));
    if (found == byToken_.end())
        return std::string("Your seat has gone: join again.");
    Seat &seat = seats_.at(found->second);
    // The old socket, if still open, loses its mapping so that what it sends no longer reaches the
    // seat; the caller closes it through Taken.replaced.
    const std::optional<SocketId> replaced = std::exchange(seat.socket, socket);
    if (replaced)
        bySocket_.erase(*replaced);
    // Cancels a pending leave; reschedule then moves or drops the seat's entry.
    seat.leavesAt.reset();
    reschedule(seat);
    bySocket_.emplace(socket, seat.id);
    return taken(seat, replaced);
}

void Seats::turn(SocketId socket, double dx, double dy)
{
    if (Seat *seat = seatOf(socket))
        seat->client.turn(dx, dy);
}

void Seats::press(SocketId socket, Press button, Clock::time_point now)
{
    Seat *seat = seatOf(socket);
    if (!seat)
        return;
    switch (button) {
    case Press::Start:
        seat->client.pressStart(now);
        break;
    case Press::Stop:
        seat->client.pressStop();
        break;
    case Press::Gun:
        seat->client.pressGun(now);
        break;
    }
    // A press can change when the client next ticks.
    reschedule(*seat);
}

void Seats::socketEnded(SocketId socket, Clock::time_point now)
{
    Seat *seat = seatOf(socket);
    if (!seat)
        return;
    // The seat stays in seats_ and byToken_, so that rejoin can still find it until leavesAt.
    bySocket_.erase(socket);
    seat->socket.reset();
    // E.g. with rejoinWithin at 60 s, a socket that ends at t leaves at t + 60 s unless a rejoin
    // clears this.
    seat->leavesAt = now + rules_.rejoinWithin;
    // As the client's drive tick stops its timer when the line cannot be written; the shell flies
    // on.
    seat->client.pressStop();
    reschedule(*seat);
}

void Seats::runDue(Clock::time_point now)
{
    // schedule_ orders by time, then id, so begin() is the earliest due; each pass removes the
    // seat or reschedules it from its new due time.
    while (!schedule_.empty() && schedule_.begin()->first <= now) {
        const auto found = seats_.find(schedule_.begin()->second);
        Seat &seat = found->second;
        seat.client.runDue(now, [&](const std::string &line) { report(seat, line, now); });
        // Dropped lines are told at most once a period, counted from the first of them.
        if (seat.dropped > 0 && now - seat.droppingSince >= kDroppedTellingPeriod)
            tellDropped(seat);
        // Leaving erases the seat, so it is not rescheduled after.
        if (seat.leavesAt && *seat.leavesAt <= now)
            leave(found);
        else
            reschedule(seat);
    }
}

std::optional<Seats::Clock::time_point> Seats::nextDue() const
{
    if (schedule_.empty())
        return std::nullopt;
    return schedule_.begin()->first;
}

std::vector<server::ClientId> Seats::ids() const
{
    std::vector<server::ClientId> ids;
    ids.reserve(seats_.size());
    for (const auto &[id, seat] : seats_)
        ids.push_back(id);
    return ids;
}

Seats::Seat *Seats::seatOf(SocketId socket)
{
    const auto found = bySocket_.find(socket);
    // at() holds because bySocket_ only names seats in seats_.
    return found == bySocket_.end() ? nullptr : &seats_.at(found->second);
}

Taken Seats::taken(const Seat &seat, std::optional<SocketId> replaced) const
{
    return {seat.id, seat.client.tankAndShell().playerNumber(), seat.token, replaced};
}

void Seats::report(Seat &seat, const std::string &line, Clock::time_point now)
{
    // Lines within the budget reach the game whole (not cut); others are counted, keeping the time
    // of the first of a run.
    if (seat.budget.take(now))
        game_.lineReceived(seat.id, seat.peer, {line, false});
    else if (seat.dropped++ == 0)
        seat.droppingSince = now;
}

void Seats::tellDropped(Seat &seat)
{
    // Resets the count, so the next drop starts a new period.
    game_.linesDropped(seat.id, seat.peer, std::exchange(seat.dropped, 0));
}

void Seats::reschedule(Seat &seat)
{
    // E.g. a tick due at 5 s, a leave at 60 s and drops told at 2 s give 2 s.
    std::optional<Clock::time_point> next = earlier(seat.client.nextDue(), seat.leavesAt);
    if (seat.dropped > 0)
        next = earlier(next, seat.droppingSince + kDroppedTellingPeriod);
    if (next == seat.scheduled)
        return;
    // The old entry is found by its exact pair, which is why scheduled mirrors schedule_.
    if (seat.scheduled)
        schedule_.erase({*seat.scheduled, seat.id});
    seat.scheduled = next;
    // With no next time the seat is out of schedule_ until a press, rejoin or socket end
    // reschedules it.
    if (next)
        schedule_.emplace(*next, seat.id);
}

void Seats::leave(std::map<server::ClientId, Seat>::iterator found)
{
    Seat &seat = found->second;
    // Dropped lines are told while the id is still connected to the game.
    if (seat.dropped > 0)
        tellDropped(seat);
    if (seat.scheduled)
        schedule_.erase({*seat.scheduled, seat.id});
    // A leaving seat has no socket: leavesAt is set only by socketEnded, which erased it from
    // bySocket_, and rejoin clears leavesAt.
    byToken_.erase(seat.token);
    // Moved out because erase destroys the seat, while its address, id and peer are needed after.
    const Seat gone = std::move(seat);
    seats_.erase(found);
    server_.otherLeft(gone.address);
    game_.clientDisconnected(gone.id, gone.peer, {}, 0);
}

} // namespace seat
