// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "server/line_server.h"

namespace server {

// Prints what happens on a LineServer as the servers' terminal lines, one per event.
class EventPrinter : public LineServer::Observer {
public:
    void clientConnected(ClientId id, std::string_view peer, int fd) override;
    void lineReceived(ClientId id, std::string_view peer, const AssembledLine &line) override;
    // A partial line first, when there is one.
    void clientDisconnected(ClientId id, std::string_view peer, std::string_view unended,
                            int error) override;
    void acceptFailed(int error) override;
};

} // namespace server
