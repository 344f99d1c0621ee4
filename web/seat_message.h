// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "seat/seats.h"

#include <QString>
#include <optional>
#include <variant>

namespace web {

// What a page sends to play, one JSON object of one key each:
//   {"join": "7"}           take a seat as player "7"
//   {"rejoin": "TOKEN"}     take back the seat that the token names
//   {"turn": [dx, dy]}      a pointer move on the dial while pressed, from its centre, y down
//   {"press": "start"}      or "stop", or "gun"
struct JoinMessage {
    QString playerNumber;
};
struct RejoinMessage {
    QString token;
};
struct TurnMessage {
    double dx;
    double dy;
};
struct PressMessage {
    seat::Press button;
};
using SeatMessage = std::variant<JoinMessage, RejoinMessage, TurnMessage, PressMessage>;

// The message in a text that a page sent; empty for any text that is not one.
std::optional<SeatMessage> readSeatMessage(const QString &text);

// The answers to a join or a rejoin: {"seat": {"player": "7", "token": "...", "id": 12}}, where
// "id" names the seat's player in the frames, or {"refused": "why"}.
QString seatAnswer(const seat::Taken &taken);
QString refusalAnswer(const QString &why);

} // namespace web
