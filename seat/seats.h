// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "client_logic/client.h"
#include "server/line_budget.h"
#include "server/line_server.h"
#include "server/serving_rules.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace seat {

// A page's socket, as the page's server names it.
using SocketId = std::uint64_t;

// The buttons of the client that a page presses.
enum class Press { Start, Stop, Gun };

struct SeatRules {
    // How long a seat waits for its page to come back once its socket has ended.
    std::chrono::seconds rejoinWithin{60};
    // The line budget of every connection of the game's port.
    server::LineRate lineRate{};
    // The decimal symbol of the reports: the host's, as a client on this machine would send.
    char16_t decimalSeparator = u'.';
};

// A seat that a page took or took back.
struct Taken {
    server::ClientId id;
    std::u16string playerNumber;
    // Known only to the page that holds the seat, which takes it back with it.
    std::string token;
    // The socket that held the seat until a rejoin took it over: its page is gone or asleep,
    // and the caller closes it.
    std::optional<SocketId> replaced;
};

// A seat, or why none is given, in words for the player.
using Answer = std::variant<Taken, std::string>;

// The seats of a game: each plays the client's own behaviour (client_logic::Client) from what its
// page does, and its reports are lines of a connection of its own, told to the game as the game's
// server tells a client's: connected, each line, disconnected, on the server's ids, under its
// players' limits and its line budget, refusals logged as a client's. A seat whose socket ends
// stops driving, as the client does when a write fails, and waits for its page; once the wait is
// over it leaves as a client that disconnects. Nothing here reads a clock or blocks: times come
// from the caller, in order.
class Seats {
public:
    using Clock = client_logic::Client::Clock;

    Seats(server::LineServer &server, server::LineServer::Observer &game, SeatRules rules = {});

    // A seat as player `playerNumber` for the page on `socket`, from IPv4 `address` (host byte
    // order) as `peer`, "a.b.c.d:port".
    Answer join(SocketId socket, std::uint32_t address, std::string peer,
                std::u16string_view playerNumber, Clock::time_point now);
    // The seat that `token` names back to the page on `socket`, while it waits or while its old
    // socket is still open.
    Answer rejoin(SocketId socket, std::string_view token);
    // A pointer move on the dial while pressed, (dx, dy) from its centre, y downwards; a press of
    // a button. Nothing for a socket that holds no seat.
    void turn(SocketId socket, double dx, double dy);
    void press(SocketId socket, Press button, Clock::time_point now);
    void socketEnded(SocketId socket, Clock::time_point now);

    // The ticks due by `now`, their reports to the game, and the seats whose wait is over.
    void runDue(Clock::time_point now);
    // When runDue has something to do next; empty while nothing is due at any time.
    std::optional<Clock::time_point> nextDue() const;

    bool isSeat(server::ClientId id) const { return seats_.contains(id); }
    // Every seat's id, in order.
    std::vector<server::ClientId> ids() const;
    std::size_t count() const { return seats_.size(); }

private:
    struct Seat {
        server::ClientId id;
        std::string peer;
        std::uint32_t address;
        std::string token;
        client_logic::Client client;
        server::LineBudget budget;
        std::optional<SocketId> socket;
        // While it waits for its page.
        std::optional<Clock::time_point> leavesAt{};
        // Lines over the budget not told yet, and when the first of them came.
        std::uint64_t dropped = 0;
        Clock::time_point droppingSince{};
        // When it has something due next, as schedule_ holds it.
        std::optional<Clock::time_point> scheduled{};
    };

    Seat *seatOf(SocketId socket);
    Taken taken(const Seat &seat, std::optional<SocketId> replaced) const;
    void report(Seat &seat, const std::string &line, Clock::time_point now);
    void tellDropped(Seat &seat);
    // Puts the seat in the schedule at its next due time, or takes it out.
    void reschedule(Seat &seat);
    void leave(std::map<server::ClientId, Seat>::iterator seat);

    server::LineServer &server_;
    server::LineServer::Observer &game_;
    SeatRules rules_;
    std::map<server::ClientId, Seat> seats_;
    std::unordered_map<SocketId, server::ClientId> bySocket_;
    std::unordered_map<std::string, server::ClientId> byToken_;
    // Every seat that has something due, by when: runDue visits only those that are due.
    std::set<std::pair<Clock::time_point, server::ClientId>> schedule_;
};

} // namespace seat
