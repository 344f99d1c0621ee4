// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "page_viewer.h"

#include <QJsonObject>
#include <QString>
#include <chrono>

namespace support {

// A page that plays at tank-field: its viewer's socket, on which it takes a seat and sends what a
// player does, in the seat's messages.
class PageSeat {
public:
    explicit PageSeat(quint16 pagePort);

    PageViewer &viewer() { return viewer_; }
    QWebSocket &socket() { return viewer_.socket(); }
    // Its address:port, as tank-field's log names the seat; empty before it is connected.
    QString peer();

    bool waitConnected(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The answer to a join or a rejoin: {"seat": {...}} or {"refused": "why"}; empty when none
    // came within the time.
    QJsonObject join(const QString &playerNumber);
    QJsonObject rejoin(const QString &token);
    void turn(double dx, double dy);
    void press(const QString &button);
    void sendText(const QString &message);

private:
    QJsonObject answerTo(const QJsonObject &message);

    PageViewer viewer_;
    qsizetype answersTaken_ = 0;
};

} // namespace support
