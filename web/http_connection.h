// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "web/address_shares.h"

#include <QObject>
#include <QTimer>
#include <chrono>

class QTcpSocket;

namespace web {

// One connection to the page's port, bounded around Qt's HTTP server, which reads ahead and answers
// whatever it is sent for as long as a connection lasts: Qt's server reads one request of at most
// kLongestRequest bytes, which must come whole within kRequestTime; once it is answered the
// connection reads nothing more and ends as soon as the answer has gone, within kAnswerTime. A
// request that grows longer, or that is late, ends the connection without an answer. A viewer's
// connection, once Qt's server has made it a WebSocket, is the viewers' to bound. Either way it
// holds its share of the port for as long as its socket lives.
class HttpConnection : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kLongestRequest = 16 * 1024;
    static constexpr std::chrono::seconds kRequestTime{5};
    static constexpr std::chrono::seconds kAnswerTime{20};

    // Takes `socket` before Qt's server does, and lives as long as it.
    HttpConnection(QTcpSocket &socket, AddressShares::Share share);

    // For the handlers of Qt's server: the request on `socket` has been answered, or handed on to
    // become a viewer's WebSocket.
    static void answered(QTcpSocket *socket);
    static void handedToViewers(QTcpSocket *socket);

private:
    static HttpConnection *of(QTcpSocket *socket);
    void received();
    void checkLength();

    QTcpSocket &socket_;
    AddressShares::Share share_;
    qint64 receivedBytes_ = 0;
    bool done_ = false;
    QTimer deadline_;
};

} // namespace web
