// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "web/live_server.h"

#include "server/sockets.h"
#include "views/qr_code.h"
#include "web/hello_json.h"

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

// The page's own script, style sheet and pictures, and nothing else; no frames, forms or plugins.
constexpr const char *kSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
    "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// What the system may hold for each viewer's socket beyond what the viewers hold: every socket
// that the listener accepts takes it on.
constexpr int kSystemSendBuffer = 64 * 1024;

void addPageHeaders(QHttpServerResponse &response)
{
    response.setHeader("Content-Security-Policy", kSecurityPolicy);
    response.setHeader("X-Content-Type-Options", "nosniff");
    response.setHeader("Referrer-Policy", "no-referrer");
    // The page is part of the program: a new version shows at once.
    response.setHeader("Cache-Control", "no-cache");
}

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

void answerBare(Status status, QHttpServerResponder &&responder)
{
    QHttpServerResponse response(status);
    addPageHeaders(response);
    response.write(std::move(responder));
}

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
    , viewers_(mostViewers, frames_)
    , listener_(new QTcpServer(this))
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
        http_.route(QRegularExpression::escape(path), QHttpServerRequest::Method::Get,
                    [type, body] { return QHttpServerResponse(type, body); });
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
    http_.route(QStringLiteral("/live"), QHttpServerRequest::Method::Get,
                [](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                    if (!asksForWebSocket(request)) {
                        answerBare(Status::UpgradeRequired, std::move(responder));
                    }
                });

    http_.afterRequest([](QHttpServerResponse &&response) {
        addPageHeaders(response);
        return std::move(response);
    });
    http_.setMissingHandler([](const QHttpServerRequest &, QHttpServerResponder &&responder) {
        answerBare(Status::NotFound, std::move(responder));
    });
}

std::uint16_t LiveServer::port() const
{
    return listener_->serverPort();
}

void LiveServer::setJoin(const views::JoinInfo &join)
{
    const views::QrCode qr =
        join.pageAddresses.empty() ? views::QrCode{} : views::qrCode(join.pageAddresses.front());
    viewers_.setHello(helloText(join, qr, tankSheet_.cell));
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
