// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QJsonObject>
#include <QStringList>
#include <QUrl>
#include <QWebSocket>

namespace support {

// A browser's WebSocket to tank-field's live page, keeping every message that it receives while
// the event loop runs.
class PageViewer {
public:
    explicit PageViewer(const QUrl &url);
    PageViewer(const PageViewer &) = delete;
    PageViewer &operator=(const PageViewer &) = delete;

    QWebSocket &socket() { return socket_; }
    const QStringList &messages() const { return messages_; }
    // The message as JSON; empty where there is none.
    QJsonObject message(qsizetype index) const;

private:
    QWebSocket socket_;
    QStringList messages_;
};

// An address of the page on loopback: "ws" for the viewers' stream.
QUrl pageUrl(quint16 port, const QString &path, const QString &scheme = "http");

} // namespace support
