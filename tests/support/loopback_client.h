// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "loopback_server.h"

#include <QString>
#include <cstdint>

namespace support {

// A client of a server under test, connected over loopback, and its address:port as the server
// names it in its output.
struct LoopbackClient {
    explicit LoopbackClient(std::uint16_t port)
        : socket(connectToLoopback(port))
        , peer(QString::fromStdString(socket.address()))
    {
    }

    LoopbackServer::Peer socket;
    QString peer;
};

} // namespace support
