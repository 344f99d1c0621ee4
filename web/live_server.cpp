// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "web/live_server.h"

#include "server/sockets.h"
#include "web/hello_json.h"
#include "web/http_connection.h"
#include "web/own_origin.h"
#include "web/page_answer.h"
#include "web/page_listener.h"

#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QWebSocket>
#include <stdexcept>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace web {

namespace {

using Status = QHttpServerResponder::StatusCode;
using Method = QHttpServerRequest::Method;

// What the system may hold for each viewer's socket beyond what the viewers hold: every socket
// that the listener accepts takes it on.
constexpr int kSystemSendBuffer = 64 * 1024;

const QString kViewersPath = QStringLiteral("/live");

QByteArray resource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the page's " + path.toStdString() + " is missing");
    return file.readAll();
}

bool asksForWebSocket(const QHttpServerRequest &request)
{
    return request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
}

bool comesFromOwnPage(const QHttpServerRequest &request)
{
    return isOwnOrigin(request.value("origin"), request.value("host"));
}

// The viewers' stream only for the pages that this server served, or for no page: a browser lets
// any site's page open a WebSocket anywhere, and a site that a viewer on the LAN has open would
// read the game, this machine's addresses among it, and take the viewers' places.
class OwnPagesRule : public QHttpServerRouterRule {
public:
    using QHttpServerRouterRule::QHttpServerRouterRule;

protected:
    bool matches(const QHttpServerRequest &request, QRegularExpressionMatch *match) const override
    {
        return comesFromOwnPage(request) && QHttpServerRouterRule::matches(request, match);
    }
};

} // namespace

server::Listener openPagePort(const std::string &address, std::uint16_t port)
{
    try {
        server::Listener listener = server::openListener(address, port);
        ::setsockopt(listener.fd.get(), SOL_SOCKET, SO_SNDBUF, &kSystemSendBuffer,
                     sizeof kSystemSendBuffer);
        return listener;
    } catch (const std::system_error &error) {
        throw std::system_error(error.code(),
                                "cannot serve the page on " + address + ':' + std::to_string(port));
    }
}

LiveServer::LiveServer(server::Listener listener, int mostViewers, QObject *parent)
    : QObject(parent)
    , tankSheet_(tankSheet())
    , limits_(mostViewers)
    , viewers_(limits_, frames_)
    , listener_(new PageListener(limits_, this))
{
    // Qt's server closes the descriptor it has when it goes; ours goes now.
    const bool taken = listener_->setSocketDescriptor(::dup(listener.fd.get()));
    listener.fd.close();
    if (!taken) {
        throw std::runtime_error("cannot serve the page: " +
                                 listener_->errorString().toStdString());
    }
    http_.bind(listener_);
    declareRoutes();
    connect(&http_, &QHttpServer::newWebSocketConnection, this, &LiveServer::takeViewers);
}

void LiveServer::declareRoutes()
{
    const auto serve = [this](const QString &path, QByteArray type, QByteArray body) {
        // A route is a pattern: its dots are meant as dots.
        http_.route(
            QRegularExpression::escape(path), Method::Get | Method::Head,
            [type, body](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                answer(request, std::move(responder), Status::Ok, type, body);
            });
    };
    serve(QStringLiteral("/"), "text/html; charset=utf-8",
          resource(QStringLiteral(":/web/index.html")));
    serve(QStringLiteral("/style.css"), "text/css; charset=utf-8",
          resource(QStringLiteral(":/web/style.css")));
    serve(QStringLiteral("/controller.css"), "text/css; charset=utf-8",
          resource(QStringLiteral(":/web/controller.css")));
    serve(QStringLiteral("/field.js"), "text/javascript; charset=utf-8",
          resource(QStringLiteral(":/web/field.js")));
    serve(QStringLiteral("/tanks.png"), "image/png", tankSheet_.png);
    // The viewers' WebSocket: the server hands the upgraded socket on when this route takes the
    // request and answers nothing itself.
    http_.route<OwnPagesRule>(
        kViewersPath, Method::Get | Method::Head,
        [](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            if (asksForWebSocket(request))
                HttpConnection::handedToViewers(responder.socket());
            else
                answer(request, std::move(responder), Status::UpgradeRequired);
        });
    http_.setMissingHandler([](const QHttpServerRequest &request,
                               QHttpServerResponder &&responder) {
        const bool forbidden = request.url().path() == kViewersPath && !comesFromOwnPage(request);
        answer(request, std::move(responder), forbidden ? Status::Forbidden : Status::NotFound);
    });
}

std::uint16_t LiveServer::port() const
{
    return listener_->serverPort();
}

void LiveServer::setJoin(const views::JoinInfo &join)
{
    viewers_.setHello(helloText(join, views::pageQrCode(join), tankSheet_.cell));
}

void LiveServer::showGame(const views::GameViews &views)
{
    const QString change = frames_.next(views);
    if (!change.isEmpty())
        viewers_.sendChange(change);
}

void LiveServer::takeViewers()
{
    while (http_.hasPendingWebSocketConnections())
        if (QWebSocket *viewer = viewers_.add(http_.nextPendingWebSocketConnection()))
            seats_.watch(viewer);
}

} // namespace web
