// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "web/snapshot.h"

#include "game/field_edge.h"
#include "game/shapes.h"
#include "views/display_text.h"
#include "views/join_text.h"
#include "views/round_result_text.h"
#include "views/time_texts.h"

#include <cmath>

namespace web {

namespace {

// A tenth of a pixel is finer than any screen shows the field, and keeps the frames short.
double tenth(double value)
{
    // std::round takes halves away from zero: 12.34 gives 123.4, then 123, then 12.3, and -0.25
    // gives -2.5, then -3, then -0.3.
    return std::round(value * 10) / 10;
}

// The centre comes from the tank's box as rotated by its angle, not from its top-left; off the
// field that centre is moved to the nearest field point, so the page draws the tank at the edge.
TankMark tankMark(const game::TankView &tank)
{
    const game::Point centre = game::centreOf(game::tankBox(tank.pose.topLeft, tank.pose.angle));
    const game::Point at = tank.onField ? centre : game::nearestFieldPoint(centre);
    return {tenth(at.x), tenth(at.y), tenth(tank.pose.angle), tank.onField, tank.recentlyHit};
}

ShellMark shellMark(const game::ShellView &shell)
{
    // Shells are not moved to the edge as tanks are: their box centre is used as it is.
    const game::Point centre = game::centreOf(game::shellBox(shell.pose.topLeft, shell.pose.angle));
    return {tenth(centre.x), tenth(centre.y), tenth(shell.pose.angle)};
}

// A player without a number gets the label of an empty string; the left-at text is filled only
// when leftAt is set, and is otherwise an empty QString.
PlayerMark playerMark(const game::ScoreLine &line, bool onBrowser)
{
    return {views::playerText(line.playerNumber),
            views::displayText(line.playerNumber.value_or(std::string())),
            line.colour,
            line.points,
            line.hitsTaken,
            line.connected,
            line.leftAt ? views::clockTimeText(*line.leftAt) : QString(),
            onBrowser};
}

ResultShown resultShown(const game::RoundResult &result)
{
    // The title is the winners' text of the round's result; players are added in the result's own
    // order.
    ResultShown shown{views::roundResultText(result).winners, {}};
    for (const game::RoundPlayer &player : result.players) {
        shown.players.push_back(
            {views::playerText(player.playerNumber), player.colour, player.points, player.winner});
    }
    return shown;
}

} // namespace

Snapshot snapshotOf(const views::GameViews &views)
{
    Snapshot snapshot;
    // emplace keeps the first entry for an id, so a later view with the same id is dropped, not
    // overwritten.
    for (const game::TankView &tank : views.tanks)
        snapshot.tanks.emplace(tank.id, tankMark(tank));
    for (const game::ShellView &shell : views.shells)
        snapshot.shells.emplace(shell.id, shellMark(shell));
    for (const game::ScoreLine &line : views.scoreboard) {
        // The player's own id is asked of the views to tell whether it plays from a browser's
        // seat; order records the scoreboard's sequence that the map itself cannot keep.
        snapshot.players.emplace(line.id, playerMark(line, views.isSeat(line.id)));
        snapshot.order.push_back(line.id);
    }
    for (const game::HitEvent &hit : views.hits) {
        snapshot.hits.push_back(
            {hit.sequence, tenth(hit.where.x), tenth(hit.where.y), hit.shooterColour});
    }
    // Without time left the countdown stays an empty string.
    if (views.roundTimeLeft)
        snapshot.countdown = views::countdownText(*views.roundTimeLeft);
    snapshot.connectedCount = int(views.connectedCount);
    if (views.roundResult)
        snapshot.result = resultShown(*views.roundResult);
    snapshot.joinSteps = views::joinSteps(views.freeNumbers);
    for (const views::SharedNumber &shared : views.sharedNumbers)
        snapshot.sharedNumbers.push_back({views::sharedNumberText(shared), shared.players});
    if (views.playback)
        snapshot.playback = views::playbackText(*views.playback);
    return snapshot;
}

} // namespace web
