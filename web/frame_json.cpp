// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "web/frame_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <limits>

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

// A JSON number holds a count exactly up to 2^53, far more than a game scores.
QJsonValue countValue(std::uint64_t count)
{
    return qint64(std::min<std::uint64_t>(count, std::numeric_limits<qint64>::max()));
}

// A seat's player has one more element, a 1, which a desktop client's lacks.
QJsonArray entry(game::ConnectionId id, const PlayerMark &player)
{
    QJsonArray entry{idValue(id),
                     player.name,
                     player.label,
                     player.colour,
                     countValue(player.points),
                     countValue(player.hitsTaken),
                     player.connected ? 1 : 0,
                     player.left};
    if (player.onBrowser)
        entry.append(1);
    return entry;
}

QJsonValue resultValue(const std::optional<ResultShown> &result)
{
    if (!result)
        return QJsonValue::Null;
    QJsonArray players;
    for (const ResultMark &player : result->players) {
        players.append(QJsonArray{player.name, player.colour, countValue(player.points),
                                  player.winner ? 1 : 0});
    }
    return QJsonArray{result->title, players};
}

QJsonArray sharedValue(const std::vector<SharedMark> &shared)
{
    QJsonArray numbers;
    for (const SharedMark &number : shared) {
        QJsonArray entry{number.text};
        for (const game::ConnectionId id : number.players)
            entry.append(idValue(id));
        numbers.append(entry);
    }
    return numbers;
}

QJsonArray hitsValue(std::vector<HitMark>::const_iterator first,
                     std::vector<HitMark>::const_iterator last)
{
    QJsonArray array;
    for (auto hit = first; hit != last; ++hit)
        array.append(QJsonArray{hit->x, hit->y, hit->shooterColour});
    return array;
}

// The moves that make `before`'s order `after`'s, once the players who are gone have left it: in
// turn, each player that is not yet at its place goes there from wherever it was, or comes in.
// A point scored moves one player up, one move.
void putOrder(QJsonObject &frame, const std::vector<game::ConnectionId> &before,
              const std::vector<game::ConnectionId> &after)
{
    std::vector<game::ConnectionId> order;
    std::copy_if(before.begin(), before.end(), std::back_inserter(order),
                 [&after](game::ConnectionId id) {
                     return std::find(after.begin(), after.end(), id) != after.end();
                 });
    QJsonArray moves;
    for (std::size_t place = 0; place < after.size(); ++place) {
        if (place < order.size() && order[place] == after[place])
            continue;
        order.erase(std::remove(order.begin(), order.end(), after[place]), order.end());
        order.insert(order.begin() + std::ptrdiff_t(place), after[place]);
        moves.append(QJsonArray{qint64(place), idValue(after[place])});
    }
    if (!moves.isEmpty())
        frame.insert(QStringLiteral("o"), moves);
}

// Hits only go from the oldest and come after the newest: how many of `before`'s went, and
// those of `after` that came.
void putHits(QJsonObject &frame, const std::vector<HitMark> &before,
             const std::vector<HitMark> &after)
{
    std::size_t gone = before.size();
    if (!after.empty()) {
        gone = std::size_t(std::find_if(before.begin(), before.end(),
                                        [&](const HitMark &hit) {
                                            return hit.sequence == after.front().sequence;
                                        }) -
                           before.begin());
    }
    // What stayed is as it was; were it not, every hit is told again.
    const std::size_t stayed = before.size() - gone;
    if (stayed > after.size() ||
        !std::equal(before.begin() + std::ptrdiff_t(gone), before.end(), after.begin()))
        gone = before.size();
    const auto came = after.begin() + std::ptrdiff_t(before.size() - gone);
    if (gone > 0)
        frame.insert(QStringLiteral("hd"), qint64(gone));
    if (came != after.end())
        frame.insert(QStringLiteral("h"), hitsValue(came, after.end()));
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
        if (old == before.end() || !(old->second == mark))
            changed.append(entry(id, mark));
    }
    QJsonArray gone;
    for (const auto &[id, mark] : before)
        if (!after.contains(id))
            gone.append(idValue(id));
    if (!changed.isEmpty())
        frame.insert(key, changed);
    if (!gone.isEmpty())
        frame.insert(key + QLatin1Char('x'), gone);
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
    for (const char *key : {"t", "s", "p", "o"})
        if (!frame.contains(QLatin1String(key)))
            frame.insert(QLatin1String(key), QJsonArray());
    putOrder(frame, {}, snapshot.order);
    frame.insert(QStringLiteral("h"), hitsValue(snapshot.hits.begin(), snapshot.hits.end()));
    frame.insert(QStringLiteral("r"), snapshot.countdown);
    frame.insert(QStringLiteral("c"), snapshot.connectedCount);
    frame.insert(QStringLiteral("w"), resultValue(snapshot.result));
    frame.insert(QStringLiteral("j"), snapshot.joinSteps);
    frame.insert(QStringLiteral("n"), sharedValue(snapshot.sharedNumbers));
    frame.insert(QStringLiteral("rp"), snapshot.playback);
    return text(frame);
}

QString changeFrame(const Snapshot &before, const Snapshot &after)
{
    QJsonObject frame;
    putChanges(frame, QStringLiteral("t"), before.tanks, after.tanks);
    putChanges(frame, QStringLiteral("s"), before.shells, after.shells);
    putChanges(frame, QStringLiteral("p"), before.players, after.players);
    putOrder(frame, before.order, after.order);
    putHits(frame, before.hits, after.hits);
    if (after.countdown != before.countdown)
        frame.insert(QStringLiteral("r"), after.countdown);
    if (after.connectedCount != before.connectedCount)
        frame.insert(QStringLiteral("c"), after.connectedCount);
    if (after.result != before.result)
        frame.insert(QStringLiteral("w"), resultValue(after.result));
    if (after.joinSteps != before.joinSteps)
        frame.insert(QStringLiteral("j"), after.joinSteps);
    if (after.sharedNumbers != before.sharedNumbers)
        frame.insert(QStringLiteral("n"), sharedValue(after.sharedNumbers));
    if (after.playback != before.playback)
        frame.insert(QStringLiteral("rp"), after.playback);
    return frame.isEmpty() ? QString() : text(frame);
}

} // namespace web
