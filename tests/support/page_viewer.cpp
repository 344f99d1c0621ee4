// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "page_viewer.h"

#include <QJsonDocument>

namespace support {

PageViewer::PageViewer(const QUrl &url)
{
    // Messages are appended in arrival order, so message(i) is the i-th text frame; they only come
    // while an event loop runs.
    QObject::connect(&socket_, &QWebSocket::textMessageReceived,
                     [this](const QString &message) { messages_ << message; });
    socket_.open(url);
}

QJsonObject PageViewer::message(qsizetype index) const
{
    // value gives an empty string out of range, which parses to an empty object, as does text that
    // is not a JSON object.
    return QJsonDocument::fromJson(messages_.value(index).toUtf8()).object();
}

QUrl pageUrl(quint16 port, const QString &path, const QString &scheme)
{
    return QUrl(QString("%1://127.0.0.1:%2%3").arg(scheme).arg(port).arg(path));
}

} // namespace support
