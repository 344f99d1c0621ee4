// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "web/page_listener.h"

#include "web/http_connection.h"

#include <QTcpSocket>
#include <memory>
#include <unistd.h>

namespace web {

void PageListener::incomingConnection(qintptr descriptor)
{
    auto socket = std::make_unique<QTcpSocket>(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(int(descriptor));
        return;
    }
    new HttpConnection(*socket);
    addPendingConnection(socket.release());
}

} // namespace web
