// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "server/connection_names.h"
#include "server/event_log.h"
#include "server/line_server.h"

namespace server {

// Prints what happens on a LineServer as the servers' terminal lines, one per event, each at one
// reading of the log's clock.
class EventPrinter : public LineServer::Observer {
public:
    explicit EventPrinter(EventLog &log);

    void clientConnected(ClientId id, std::string_view peer, int fd) override;
    void lineReceived(ClientId id, std::string_view peer, const AssembledLine &line) override;
    // A partial line first, when there is one.
    void clientDisconnected(ClientId id, std::string_view peer, std::string_view unended,
                            int error) override;
    void linesDropped(ClientId id, std::string_view peer, std::uint64_t count) override;
    void acceptFailed(int error) override;
    void connectionRefused(std::string_view peer, std::string_view reason) override;

    // The same lines at a time already read, for a server that does more with each event.
    void printConnected(LogTime at, ClientId id, std::string_view peer);
    // `note` comes after the quoted line, e.g. " (not a report)".
    void printLine(LogTime at, ClientId id, std::string_view peer, const AssembledLine &line,
                   std::string_view note = {});
    void printDisconnected(LogTime at, ClientId id, std::string_view peer, std::string_view unended,
                           int error);

private:
    EventLog *log_;
    ConnectionNames names_;
};

} // namespace server
