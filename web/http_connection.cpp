// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "web/http_connection.h"

#include <QTcpSocket>

namespace web {

HttpConnection::HttpConnection(QTcpSocket &socket, AddressShares::Share share)
    : QObject(&socket)
    , socket_(socket)
    , share_(std::move(share))
{
    // Qt's server keeps what it has read of a request until the request is whole, so that this
    // bound is all that it holds of one; the rest waits in the system's buffers.
    socket_.setReadBufferSize(kLongestRequest);
    // Connected before Qt's server connects its own: this counts what comes before it reads.
    connect(&socket_, &QTcpSocket::readyRead, this, &HttpConnection::received);
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, &socket_, &QTcpSocket::abort);
    deadline_.start(kRequestTime);
}

void HttpConnection::answered(QTcpSocket *socket)
{
    HttpConnection *connection = of(socket);
    if (!connection || connection->done_)
        return;
    connection->done_ = true;
    // A request sent after this one, pipelined, is never read: Qt's server hears no more.
    QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    connection->deadline_.start(kAnswerTime);
    socket->disconnectFromHost();
}

void HttpConnection::handedToViewers(QTcpSocket *socket)
{
    if (HttpConnection *connection = of(socket)) {
        connection->done_ = true;
        connection->deadline_.stop();
    }
}

HttpConnection *HttpConnection::of(QTcpSocket *socket)
{
    return socket ? socket->findChild<HttpConnection *>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void HttpConnection::received()
{
    receivedBytes_ += socket_.bytesAvailable();
    // Qt's server reads next; once it has, whether the request was whole.
    if (receivedBytes_ >= kLongestRequest)
        QMetaObject::invokeMethod(this, &HttpConnection::checkLength, Qt::QueuedConnection);
}

void HttpConnection::checkLength()
{
    // The read buffer is full and the request not whole: Qt's server would wait for ever.
    if (!done_)
        socket_.abort();
}

} // namespace web
