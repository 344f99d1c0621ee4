// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "web/frame_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace web {

namespace {

QJsonValue idValue(game::ConnectionId id)
{
    return qint64(id);
}

QJsonArray entry(game::ConnectionId id, const TankMark &tank)
{
    return {idValue(id), tank.x, tank.y, tank.angle,
            (tank.onField ? 1 : 0) | (tank.recentlyHit ? 2 : 0)};
}

QJsonArray entry(game::ConnectionId id, const ShellMark &shell)
{
    return {idValue(id), shell.x, shell.y, shell.angle};
}

QJsonArray entry(game::ConnectionId id, const PlayerMark &player)
{
    return {idValue(id),
            player.name,
            player.label,
            player.colour,
            player.points,
            player.hitsTaken,
            player.connected ? 1 : 0};
}

QJsonArray placingsValue(const std::vector<Placing> &placings)
{
    QJsonArray array;
    for (const Placing &placing : placings) {
        array.append(QJsonArray{idValue(placing.id), placing.rank});
    }
    return array;
}

QJsonArray hitsValue(const std::vector<HitMark> &hits)
{
    QJsonArray array;
    for (const HitMark &hit : hits) {
        array.append(QJsonArray{hit.x, hit.y, hit.shooterColour});
    }
    return array;
}

// The things of `after` that are new or differ from `before` under `key`, and under
// `key` + "x" the ids of those that are gone; nothing for a key without either.
template <typename Mark>
void putChanges(QJsonObject &frame, const QString &key,
                const std::map<game::ConnectionId, Mark> &before,
                const std::map<game::ConnectionId, Mark> &after)
{
    QJsonArray changed;
    for (const auto &[id, mark] : after) {
        const auto old = before.find(id);
        if (old == before.end() || !(old->second == mark)) {
            changed.append(entry(id, mark));
        }
    }
    QJsonArray gone;
    for (const auto &[id, mark] : before) {
        if (!after.contains(id)) {
            gone.append(idValue(id));
        }
    }
    if (!changed.isEmpty()) {
        frame.insert(key, changed);
    }
    if (!gone.isEmpty()) {
        frame.insert(key + QLatin1Char('x'), gone);
    }
}

QString text(const QJsonObject &frame)
{
    return QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
}

} // namespace

QString fullFrame(const Snapshot &snapshot)
{
    QJsonObject frame{{QStringLiteral("full"), 1}};
    putChanges(frame, QStringLiteral("t"), {}, snapshot.tanks);
    putChanges(frame, QStringLiteral("s"), {}, snapshot.shells);
    putChanges(frame, QStringLiteral("p"), {}, snapshot.players);
    // Every key, so that the page drops what it had under each.
    for (const char *key : {"t", "s", "p"}) {
        if (!frame.contains(QLatin1String(key))) {
            frame.insert(QLatin1String(key), QJsonArray());
        }
    }
    frame.insert(QStringLiteral("o"), placingsValue(snapshot.placings));
    frame.insert(QStringLiteral("h"), hitsValue(snapshot.hits));
    frame.insert(QStringLiteral("r"), snapshot.countdown);
    frame.insert(QStringLiteral("c"), snapshot.connectedCount);
    return text(frame);
}

QString changeFrame(const Snapshot &before, const Snapshot &after)
{
    QJsonObject frame;
    putChanges(frame, QStringLiteral("t"), before.tanks, after.tanks);
    putChanges(frame, QStringLiteral("s"), before.shells, after.shells);
    putChanges(frame, QStringLiteral("p"), before.players, after.players);
    if (after.placings != before.placings) {
        frame.insert(QStringLiteral("o"), placingsValue(after.placings));
    }
    if (after.hits != before.hits) {
        frame.insert(QStringLiteral("h"), hitsValue(after.hits));
    }
    if (after.countdown != before.countdown) {
        frame.insert(QStringLiteral("r"), after.countdown);
    }
    if (after.connectedCount != before.connectedCount) {
        frame.insert(QStringLiteral("c"), after.connectedCount);
    }
    return frame.isEmpty() ? QString() : text(frame);
}

} // namespace web
