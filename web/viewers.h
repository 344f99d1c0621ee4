// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "web/address_shares.h"
#include "web/page_limits.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class QWebSocket;

namespace web {

class LiveFrames;

// Every viewer's WebSocket, and what each is sent: the hello and a full frame when it comes, then
// each change. A viewer that has more than a bound of frames queued, one that reads slowly or not
// at all, is sent nothing until it has drained; then it gets a full frame, so that it shows the
// newest state and its queue never grows. The rest keep their pace. Beyond the most viewers, or
// beyond an address's share of them, one more is turned away with a reason that the page shows.
// What viewers send is not read here: a page may play, and PageSeats reads its socket.
class Viewers : public QObject {
    Q_OBJECT

public:
    Viewers(const PageLimits &limits, LiveFrames &frames, QObject *parent = nullptr);

    void setHello(const QString &hello);
    // The socket, once it is a viewer's; null when it was turned away.
    QWebSocket *add(std::unique_ptr<QWebSocket> socket);
    void sendChange(const QString &change);
    int count() const { return int(viewers_.size()); }

    // Bytes queued beyond which a viewer is sent nothing more until it drains.
    static constexpr qint64 kBacklogBound = 64 * 1024;

private:
    struct Viewer {
        QWebSocket *socket;
        AddressShares::Share share;
        // Has every frame since its last full one: a change applies to what it shows.
        bool inStep;
    };

    void sendFullIfDrained(Viewer &viewer);
    void drop(QWebSocket *socket);
    Viewer *find(QWebSocket *socket);

    int most_;
    int mostPerAddress_;
    LiveFrames &frames_;
    QString hello_;
    AddressShares shares_;
    std::vector<Viewer> viewers_;
};

} // namespace web
