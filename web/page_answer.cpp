// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "web/page_answer.h"

#include "web/http_connection.h"

#include <QHttpServerRequest>

namespace web {

namespace {

// The page's own script, style sheet and pictures, and nothing else; no frames, forms or plugins.
constexpr const char *kSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
    "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

} // namespace

void answer(const QHttpServerRequest &request, QHttpServerResponder &&responder,
            QHttpServerResponder::StatusCode status, const QByteArray &type, const QByteArray &body)
{
    QTcpSocket *socket = responder.socket();
    responder.writeStatusLine(status);
    responder.writeHeaders({
        {"Content-Security-Policy", kSecurityPolicy},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
        // The page is part of the program: a new version shows at once.
        {"Cache-Control", "no-cache"},
        // One request a connection: a browser loads the page's few files over a few at once.
        {"Connection", "close"},
    });
    if (!type.isEmpty())
        responder.writeHeader("Content-Type", type);
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    // A HEAD's answer ends with its headers.
    responder.writeBody(request.method() == QHttpServerRequest::Method::Head ? QByteArray() : body);
    HttpConnection::answered(socket);
}

} // namespace web
