// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "web/address_shares.h"
#include "web/page_limits.h"

#include <QTcpServer>

namespace web {

// The page's listening socket, as Qt's HTTP server takes its connections: one beyond the page's
// connections, or beyond its address's share of them, is closed as soon as it is accepted, so that
// the page's port never holds more descriptors than PageLimits::descriptors(). Each one kept is
// bounded by an HttpConnection.
class PageListener : public QTcpServer {
    Q_OBJECT

public:
    explicit PageListener(const PageLimits &limits, QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    AddressShares connections_;
};

} // namespace web
