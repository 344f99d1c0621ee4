// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QTcpServer>

namespace web {

// The page's listening socket, as Qt's HTTP server takes its connections: each one is bounded by
// an HttpConnection.
class PageListener : public QTcpServer {
    Q_OBJECT

public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override;
};

} // namespace web
