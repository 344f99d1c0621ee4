// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game_log/connection_names.h"
#include "game_log/event_log.h"
#include "server/line_server.h"

namespace game_log {

// Prints what happens on a LineServer as the servers' terminal lines, one per event, each at one
// reading of the log's clock.
class EventPrinter : public server::LineServer::Observer {
public:
    explicit EventPrinter(EventLog &log);

    void clientConnected(server::ClientId id, std::string_view peer, int fd) override;
    void lineReceived(server::ClientId id, std::string_view peer,
                      const server::AssembledLine &line) override;
    // A partial line first, when there is one.
    void clientDisconnected(server::ClientId id, std::string_view peer, std::string_view unended,
                            int error) override;
    void linesDropped(server::ClientId id, std::string_view peer, std::uint64_t count) override;
    void acceptFailed(int error) override;
    void connectionRefused(std::string_view peer, std::string_view reason) override;
    void refusalsCounted(std::string_view address, std::string_view reason,
                         std::uint64_t count) override;

    // The same lines at a time already read, for a server that does more with each event.
    void printConnected(LogTime at, server::ClientId id, std::string_view peer);
    // `note` comes after the quoted line, e.g. " (not a report)".
    void printLine(LogTime at, server::ClientId id, std::string_view peer,
                   const server::AssembledLine &line, std::string_view note = {});
    void printDisconnected(LogTime at, server::ClientId id, std::string_view peer,
                           std::string_view unended, int error);

private:
    EventLog *log_;
    ConnectionNames names_;
};

} // namespace game_log
