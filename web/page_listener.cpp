// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "web/page_listener.h"

#include "web/http_connection.h"

#include <QTcpSocket>
#include <memory>
#include <unistd.h>

namespace web {

PageListener::PageListener(const PageLimits &limits, QObject *parent)
    : QTcpServer(parent)
    , connections_(limits.connections, limits.connectionsPerAddress)
{
}

void PageListener::incomingConnection(qintptr descriptor)
{
    auto socket = std::make_unique<QTcpSocket>(this);
    // A descriptor that the socket could not take is still open, and nothing else here would close
    // it.
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(int(descriptor));
        return;
    }
    std::optional<AddressShares::Share> share =
        connections_.take(socket->peerAddress().toIPv4Address());
    // Dropping the socket closes its descriptor.
    if (!share)
        return;
    // Made before Qt's server gets the socket, as its child: its readyRead handler is connected
    // first and it goes with the socket, its share with it.
    new HttpConnection(*socket, std::move(*share));
    addPendingConnection(socket.release());
}

} // namespace web
