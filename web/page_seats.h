// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "seat/seats.h"
#include "server/line_budget.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <unordered_map>

class QWebSocket;

namespace web {

// The seats on the page's WebSockets: every viewer's socket may take a seat, and what it sends
// is read as a seat's messages (web/seat_message.h), passed to the game's seats and answered on
// the same socket. A message that is not one, a message longer than kLongestMessage or more than
// kMostMessages a second ends the socket with the reason as its close reason; nothing else is
// touched. Every socket is pinged now and then, and one that has been silent for a while is cut,
// as a page that a phone's sleep took away.
class PageSeats : public QObject {
    Q_OBJECT

public:
    using Clock = seat::Seats::Clock;

    static constexpr qint64 kLongestMessage = 256;
    static constexpr double kMostMessages = 25;
    static constexpr std::chrono::seconds kPingInterval{5};
    static constexpr std::chrono::seconds kSilentFor{15};
    // The close code of a socket whose seat a rejoin took to another socket: its page takes it
    // back no more.
    static constexpr quint16 kSeatTakenCode = 4001;

    explicit PageSeats(QObject *parent = nullptr);

    // The game's seats; without them, as in a replay, a page that asks for a seat is refused.
    void setSeats(seat::Seats *seats);
    // A viewer's socket, from now on until it disconnects.
    void watch(QWebSocket *socket);

signals:
    // A seat's page did something, or a seat's tick or departure came, that may have changed the
    // game.
    void played();

private:
    struct Page {
        seat::SocketId id;
        server::LineBudget messages;
        Clock::time_point heardAt;
        bool ending = false;
    };

    void receive(QWebSocket *socket, const QString &text);
    void answerJoin(QWebSocket *socket, const Page &page, const QString &playerNumber);
    void answerRejoin(QWebSocket *socket, const Page &page, const QString &token);
    void answer(QWebSocket *socket, const seat::Answer &answer);
    void end(QWebSocket *socket, const QString &reason);
    void ended(QWebSocket *socket);
    void keepAlive();
    void serveDue();
    void armDue();
    QWebSocket *socketOf(seat::SocketId id) const;

    seat::Seats *seats_ = nullptr;
    std::unordered_map<QWebSocket *, Page> pages_;
    seat::SocketId nextId_ = 1;
    QTimer due_;
    QTimer keepAlive_;
};

} // namespace web
