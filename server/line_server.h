// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "descriptors/fd.h"
#include "server/admission.h"
#include "server/line_assembler.h"
#include "server/line_budget.h"
#include "server/serving_rules.h"
#include "server/sockets.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace server {

// Names one connection for as long as the server runs; never reused.
using ClientId = std::uint64_t;

// The error of a client that the server closed to give its place to another: it had sent no line
// for ConnectionLimits::idleAfter while every player's place was taken.
inline constexpr int kClosedWhileIdle = -1;

struct ClientSocket {
    ClientId id;
    int fd;
};

// Accepts clients on one listener and turns the bytes each sends into capped lines, for any
// event loop: the loop watches the descriptors and says which one is readable; the server tells
// its observer what came of it. Nothing here waits: every socket is non-blocking. It holds to its
// rules: a connection over a limit is closed at once, and lines beyond a connection's budget are
// dropped and counted.
class LineServer {
public:
    using Clock = std::chrono::steady_clock;

    // Calls come from within listenerReadable() and clientReadable(); an observer must not call
    // those two back, the queries are fine.
    class Observer {
    public:
        // fd is the client's socket, owned by the server: watch it until the client disconnects.
        virtual void clientConnected(ClientId id, std::string_view peer, int fd) = 0;
        virtual void lineReceived(ClientId id, std::string_view peer,
                                  const AssembledLine &line) = 0;
        // Lines beyond the client's budget, neither passed on nor kept: at most one call a second
        // for each client, and one before it disconnects when some are left to tell.
        virtual void linesDropped(ClientId id, std::string_view peer, std::uint64_t count) = 0;
        // The client has gone: error is 0 when it closed the connection, kClosedWhileIdle when
        // the server closed it, else the errno of the failure; unended holds the bytes after its
        // last line end. Comes while the socket is still open, so that the loop stops watching it
        // before its number can be reused.
        virtual void clientDisconnected(ClientId id, std::string_view peer,
                                        std::string_view unended, int error) = 0;
        // Accepting failed with this errno for a reason other than a client that gave up or an
        // interrupted call; acceptPausedUntil() says until when to leave the listener alone.
        virtual void acceptFailed(int error) = 0;
        // A connection that was accepted and closed at once, over a limit; `reason` says which.
        // The first from an address for a reason; those that come within a second of it are
        // counted, and told by refusalsCounted() at most once a second.
        virtual void connectionRefused(std::string_view peer, std::string_view reason) = 0;
        // `count` more connections from `address` (without its port) refused for `reason`
        // since the last call for them.
        virtual void refusalsCounted(std::string_view address, std::string_view reason,
                                     std::uint64_t count) = 0;

    protected:
        ~Observer() = default;
    };

    // Listens on a numeric IPv4 address; throws std::system_error when that fails.
    LineServer(const std::string &address, std::uint16_t port, Observer &observer,
               ServingRules rules = {});

    // Where it listens, as address:port, with the port the system picked for port 0.
    const std::string &endpoint() const { return listener_.endpoint; }
    int listenerFd() const { return listener_.fd.get(); }
    // The connected clients, in the order they connected.
    std::vector<ClientSocket> clients() const;
    // While set, the loop should not report the listener readable: a failed accept, e.g. for want
    // of descriptors, would fail again at once. Connected clients are served meanwhile.
    std::optional<Clock::time_point> acceptPausedUntil() const;

    // Accepts the clients that wait, up to a bound, so that a flood of connections costs one
    // readiness for many and yet cannot hold the loop.
    void listenerReadable();
    // Reads at most one chunk of what the client has sent, so that a client that floods cannot
    // starve the others; a loop that watches its socket is told again while more waits. An id
    // that has gone is ignored.
    void clientReadable(ClientId id);

    // A player who reaches the game another way, as a browser's seat does, without a socket of
    // this server's: held to the same limits as the clients, and named from the same ids. Returns
    // its id, or why it is refused, for the log; the caller tells the observer either way.
    std::variant<ClientId, std::string> admitOther(std::uint32_t address);
    // A player that admitOther admitted has gone.
    void otherLeft(std::uint32_t address);
    // When tellDue() has something to tell at the earliest: the end of a second in which lines
    // were dropped, or connections refused, that are not told yet.
    std::optional<Clock::time_point> nextTellingDue() const;
    // Tells the dropped lines and the refused connections whose second is over.
    void tellDue();
    // Tells every dropped line and refused connection that is not told yet: before a server that
    // stops prints its last line.
    void tellUntold();

private:
    struct Client {
        ClientId id;
        descriptors::Fd fd;
        std::string peer;
        std::uint32_t address;
        LineAssembler lines;
        LineBudget budget;
        // Lines dropped and not told yet, and when the first of them came.
        std::uint64_t dropped = 0;
        Clock::time_point droppingSince{};
        // When it connected, or sent its last line that was passed on.
        Clock::time_point heardAt{};
    };

    // Refused connections from one address for one reason, counted since the last told.
    struct Refusals {
        std::string address;
        Clock::time_point until;
        std::uint64_t count = 0;
    };
    using RefusalKey = std::pair<std::uint32_t, std::string>;

    // Whether accepting may go on.
    bool acceptOne();
    void refuse(const Accepted &accepted, std::string reason, Clock::time_point now);
    void tellDropped(Client &client);
    void tellRefusals(std::map<RefusalKey, Refusals>::iterator refusals, Clock::time_point now);
    // Closes the client that has been idle longest, when that is over the limits' idleAfter.
    void closeIdlest(Clock::time_point now);
    void disconnect(std::vector<Client>::iterator client, int error);

    Listener listener_;
    Observer &observer_;
    ServingRules rules_;
    Admission admission_;
    // Ordered by id, which only grows.
    std::vector<Client> clients_;
    ClientId nextId_ = 1;
    Clock::time_point acceptPausedUntil_;
    std::vector<char> readBuffer_;
    // The clients with dropped lines to tell, by when the first of them came; a client told
    // meanwhile keeps its place until its turn, when it is passed over.
    std::deque<std::pair<Clock::time_point, ClientId>> dropping_;
    std::map<RefusalKey, Refusals> refusals_;
};

} // namespace server
