// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "web/seat_message.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace web {

namespace {

// Accepts only a two-element array of JSON numbers that are both finite, so [1], [1, "2"] and [1,
// 2, 3] all give an empty result.
std::optional<SeatMessage> turnOf(const QJsonValue &value)
{
    // toArray() gives an empty array for a value that is not an array, which the size test would
    // also turn away.
    const QJsonArray offset = value.toArray();
    if (!value.isArray() || offset.size() != 2 || !offset[0].isDouble() || !offset[1].isDouble())
        return std::nullopt;
    const double dx = offset[0].toDouble();
    const double dy = offset[1].toDouble();
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return std::nullopt;
    return TurnMessage{dx, dy};
}

// Matches the button names exactly and case by case; a value that is not a string becomes an empty
// string here, which matches no name and so gives an empty result.
std::optional<SeatMessage> pressOf(const QJsonValue &value)
{
    const QString button = value.toString();
    if (button == QLatin1String("start"))
        return PressMessage{seat::Press::Start};
    if (button == QLatin1String("stop"))
        return PressMessage{seat::Press::Stop};
    if (button == QLatin1String("gun"))
        return PressMessage{seat::Press::Gun};
    return std::nullopt;
}

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

// The text must parse as a JSON object of exactly one key, so {"join": "7", "turn": [0, 0]} is
// turned away as a whole rather than read by its first key.
std::optional<SeatMessage> readSeatMessage(const QString &text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject() ||
        document.object().size() != 1)
        return std::nullopt;
    const QJsonObject message = document.object();
    // With exactly one member, constBegin() is that member.
    const QString key = message.constBegin().key();
    const QJsonValue value = message.constBegin().value();
    if (key == QLatin1String("turn"))
        return turnOf(value);
    if (key == QLatin1String("press"))
        return pressOf(value);
    // From here only "join" and "rejoin" remain, and both need a string, so {"join": 7} gives an
    // empty result; a string under an unknown key also ends as empty below.
    if (!value.isString())
        return std::nullopt;
    if (key == QLatin1String("join"))
        return JoinMessage{value.toString()};
    if (key == QLatin1String("rejoin"))
        return RejoinMessage{value.toString()};
    return std::nullopt;
}

// The id is widened to qint64 so that QJsonObject stores it as a JSON number.
QString seatAnswer(const seat::Taken &taken)
{
    const QJsonObject seat{
        {QStringLiteral("player"), QString::fromStdU16String(taken.playerNumber)},
        {QStringLiteral("token"), QString::fromStdString(taken.token)},
        {QStringLiteral("id"), qint64(taken.id)},
    };
    // Compact output has no spaces or line breaks, e.g. {"refused":"why"}, which keeps each answer
    // one short WebSocket message.
    return compact({{QStringLiteral("seat"), seat}});
}

QString refusalAnswer(const QString &why)
{
    return compact({{QStringLiteral("refused"), why}});
}

} // namespace web
