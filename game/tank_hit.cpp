// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game/tank_hit.h"

#include "game/hit_geometry.h"
#include "game/shapes.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

double distanceToSegment(Point point, Point from, Point to)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double lengthSquared = dx * dx + dy * dy;
    const double along =
        lengthSquared == 0
            ? 0
            : std::clamp(((point.x - from.x) * dx + (point.y - from.y) * dy) / lengthSquared, 0.0,
                         1.0);
    return std::hypot(point.x - (from.x + along * dx), point.y - (from.y + along * dy));
}

// Every turned tank box lies within half its diagonal of its centre, and the marker within half
// its height of its own, so tanks further from the marker centre's path cannot be met.
constexpr TurnedBox kTank = tankBox({0, 0}, 0);
constexpr TurnedBox kShell = shellBox({0, 0}, 0);
const double kReach = std::hypot(kTank.width, kTank.height) / 2 + kShell.height / 2 + 1;

} // namespace

// A linear pass over the players: at most a thousand tanks per shell report, nearly all of them
// turned away by comparing their centre with the box about the path, a few more by the distance
// test, before the exact geometry runs.
std::optional<TankHit> firstTankHit(const Player &shooter, Players &players,
                                    std::chrono::steady_clock::time_point now)
{
    const Flight &flight = *shooter.shown().flight();
    const TurnedBox marker = shellBox(flight.sweptFrom(), flight.shell().angle);
    const Point end = flight.shell().topLeft;
    const Point pathFrom = centreOf(marker);
    const Point pathTo = centreOf(shellBox(end, flight.shell().angle));

    const double left = std::min(pathFrom.x, pathTo.x) - kReach;
    const double right = std::max(pathFrom.x, pathTo.x) + kReach;
    const double top = std::min(pathFrom.y, pathTo.y) - kReach;
    const double bottom = std::max(pathFrom.y, pathTo.y) + kReach;

    std::optional<TankHit> first;
    double firstFraction = 0;
    for (auto &[joined, player] : players) {
        const std::optional<Pose> &tank = player.shown().tank();
        if (player.id == shooter.id || !tank || !player.isConnected() ||
            player.isSpawnProtected(now))
            continue;
        const TurnedBox target = tankBox(tank->topLeft, tank->angle);
        const Point centre = centreOf(target);
        if (centre.x < left || centre.x > right || centre.y < top || centre.y > bottom ||
            distanceToSegment(centre, pathFrom, pathTo) > kReach)
            continue;
        const std::optional<double> fraction = firstContact(marker, end, target);
        if (fraction && (!first || *fraction < firstFraction)) {
            firstFraction = *fraction;
            first = TankHit{&player,
                            {pathFrom.x + firstFraction * (pathTo.x - pathFrom.x),
                             pathFrom.y + firstFraction * (pathTo.y - pathFrom.y)}};
        }
    }
    return first;
}

} // namespace game
