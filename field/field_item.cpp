// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/field_item.h"

#include "core/field_geometry.h"
#include "field/changed_places.h"
#include "field/changed_tiles.h"
#include "field/device_sprite.h"
#include "field/field_scale.h"
#include "field/field_view.h"
#include "field/piece_copies.h"
#include "game/field_edge.h"
#include "game/shapes.h"
#include "views/hit_text.h"
#include "views/tank_tint.h"

#include <QGraphicsScene>
#include <algorithm>
#include <optional>
#include <utility>

namespace field {

namespace {

// Beyond the field's edge, what is drawn there reaches no further than a label beside a mark.
constexpr double kReachBeyondTheEdge =
    views::kLongestLabel + 2 * views::kMarkerRadius + views::kLabelGap + 2;

// Built once from the shared RGB constant rather than on every hit name.
const QColor kHitName = views::qColor(views::kHitNameRgb);

// A hit's name above its burst, or below it at the field's top, and always within the field's
// width, where it is read.
QPointF hitNameAt(QPointF burst, QSizeF name)
{
    // For example, with a reach of 22 and a name 14 high, a burst at y 30 gives above = 30 - 22 -
    // 14 = -6, so the name goes below instead, at y 52.
    const double reach = views::kBurstOuterRadius + views::kLabelGap;
    const double above = burst.y() - reach - name.height();
    // The upper bound is held at 0 or more so that a name wider than the field still gives
    // std::clamp a low bound no greater than its high one; such a name starts at x 0.
    return {std::clamp(burst.x() - name.width() / 2, 0.0,
                       std::max(0.0, core::kFieldWidth - name.width())),
            above >= 0 ? above : burst.y() + reach};
}

using Kind = FieldSprites::Kind;

// A tank's place must cover the largest picture drawn for it: rings count only while they are
// shown, and a tank off the field draws only its mark.
double reachOf(bool onField, bool spawnProtected, bool recentlyHit)
{
    if (!onField)
        return FieldSprites::reach(Kind::Marker);
    return std::max({FieldSprites::reach(Kind::Tank),
                     spawnProtected ? FieldSprites::reach(Kind::SpawnRing) : 0,
                     recentlyHit ? FieldSprites::reach(Kind::HitRing) : 0});
}

} // namespace

FieldItem::FieldItem()
{
    hitNameFont_.setPixelSize(int(views::kLabelSize));
    hitNameFont_.setBold(true);
}

void FieldItem::showSharedNumbers(const std::vector<views::SharedNumber> &shared)
{
    // The map is rebuilt only when the list differs. Each player maps to how many players share
    // their number; a player listed under several numbers keeps the last one's count.
    if (shared == sharedNumbers_)
        return;
    sharedNumbers_ = shared;
    sharedBy_.clear();
    for (const views::SharedNumber &number : shared)
        for (const game::ConnectionId player : number.players)
            sharedBy_[player] = number.players.size();
}

// Turns the views into field-pixel records, compares them with the last frame's, and repaints only
// the places that changed, or the whole item when the old and new lists could not be paired.
void FieldItem::show(const views::GameViews &views)
{
    showSharedNumbers(views.sharedNumbers);
    leavers_.clear();
    std::vector<Tank> tanks;
    tanks.reserve(views.tanks.size());
    std::vector<QPointF> at;
    at.reserve(views.tanks.size());
    std::vector<std::size_t> sharedBy;
    sharedBy.reserve(views.tanks.size());
    for (const game::TankView &tank : views.tanks) {
        const game::Point centre =
            game::centreOf(game::tankBox(tank.pose.topLeft, tank.pose.angle));
        // An off-field tank's mark sits at the nearest point of the field's edge, so its label is
        // placed from there too.
        at.push_back(scenePoint(tank.onField ? centre : game::nearestFieldPoint(centre)));
        const auto shared = sharedBy_.empty() ? sharedBy_.end() : sharedBy_.find(tank.id);
        sharedBy.push_back(shared == sharedBy_.end() ? 0 : shared->second);
        // Collected before the shells so that a leaver's shell can be drawn grey like their tank.
        if (!tank.connected)
            leavers_.push_back(tank.id);
        tanks.push_back({tank.id, at.back(), tank.colour, tank.pose.angle, tank.connected,
                         tank.onField, tank.recentlyHit, tank.spawnProtected, tank.playerNumber,
                         sharedBy.back()});
    }
    // binary_search below needs the ids sorted.
    std::sort(leavers_.begin(), leavers_.end());
    std::vector<Shell> shells;
    shells.reserve(views.shells.size());
    for (const game::ShellView &shell : views.shells)
        shells.push_back(
            {shell.id,
             scenePoint(game::centreOf(game::shellBox(shell.pose.topLeft, shell.pose.angle))),
             std::binary_search(leavers_.begin(), leavers_.end(), shell.id) ? FieldSprites::kLeaver
                                                                            : shell.colour,
             shell.pose.angle});
    std::vector<Hit> hits;
    hits.reserve(views.hits.size());
    for (const game::HitEvent &hit : views.hits)
        hits.push_back(
            {scenePoint(game::nearestFieldPoint(hit.where)), hit.shooterColour, hit.sequence});
    std::vector<QRectF> changed;
    // Named before the early return below, so that a name that came or went is repainted even in a
    // frame where nothing moved.
    if (nameTheNextHits_ || !hitNames_.empty())
        nameHits(views.hits, changed);

    // A refresh in which nothing on the field changed draws nothing again.
    if (tanks == tanks_ && shells == shells_ && hits == hits_) {
        // Only the hit names' places, if any, are repainted.
        updatePlaces(changed);
        return;
    }
    // Only where something changed is drawn again.
    const bool paired =
        addChangedPlaces(
            tanks_, tanks, [](const Tank &tank) { return tank.id; },
            [](const Tank &tank) {
                // The box reaches as far as the largest picture drawn for this tank, so a ring
                // that shows is repainted with it.
                return around(tank.at,
                              reachOf(tank.onField, tank.spawnProtected, tank.recentlyHit));
            },
            changed) &&
        addChangedPlaces(
            shells_, shells, [](const Shell &shell) { return shell.id; },
            [](const Shell &shell) { return around(shell.at, FieldSprites::reach(Kind::Shell)); },
            changed) &&
        addChangedPlaces(
            hits_, hits, [](const Hit &hit) { return hit.sequence; },
            [](const Hit &hit) { return around(hit.at, FieldSprites::reach(Kind::Burst)); },
            changed);
    // Replaced only after every comparison, since each comparison reads the previous frame's list.
    tanks_ = std::move(tanks);
    shells_ = std::move(shells);
    hits_ = std::move(hits);
    // Labels get the same points and share counts in tank order, and add their own moved or
    // changed places.
    labels_.show(views.tanks, at, sharedBy, changed);
    // Because && stops at the first false, the lists after an unpaired one were never compared, so
    // the whole item is repainted instead.
    if (paired)
        updatePlaces(changed);
    else
        update();
}

// The names asked for, and those already shown while their hits show.
void FieldItem::nameHits(const std::vector<game::HitEvent> &hits, std::vector<QRectF> &changed)
{
    // Whether a hit with this sequence is still among the views' hits.
    const auto shows = [&](std::uint64_t sequence) {
        return std::any_of(hits.begin(), hits.end(),
                           [&](const game::HitEvent &hit) { return hit.sequence == sequence; });
    };
    // A name whose hit no longer shows is dropped, and its old place is repainted.
    std::erase_if(hitNames_, [&](const HitName &name) {
        if (shows(name.sequence))
            return false;
        changed.push_back(placeOf(name));
        return true;
    });
    // The request is cleared whatever follows, so it names at most one batch of hits; if those
    // views have no hits, nothing is named.
    const bool asked = std::exchange(nameTheNextHits_, false);
    if (!asked || hits.empty())
        return;
    // Every hit sharing the newest moment is named, since several can land at once; one already
    // named is skipped.
    const auto newest = std::max_element(
        hits.begin(), hits.end(),
        [](const game::HitEvent &a, const game::HitEvent &b) { return a.at < b.at; });
    for (const game::HitEvent &hit : hits) {
        if (hit.at != newest->at ||
            std::any_of(hitNames_.begin(), hitNames_.end(),
                        [&](const HitName &name) { return name.sequence == hit.sequence; }))
            continue;
        // The sprite starts empty with scale 0, so the first paint draws it.
        HitName name{hit.sequence, {{views::hitText(hit), kHitName}}, {}, {}, {}, 0};
        name.size = haloTextSize(hitNameFont_, name.text);
        name.topLeft = hitNameAt(scenePoint(game::nearestFieldPoint(hit.where)), name.size);
        changed.push_back(placeOf(name));
        hitNames_.push_back(std::move(name));
    }
}

QRectF FieldItem::placeOf(const HitName &name)
{
    return haloBox(name.size).translated(name.topLeft);
}

void FieldItem::updatePlaces(const std::vector<QRectF> &changed)
{
    // Without a scene there are no views to repaint.
    if (changed.empty() || !scene())
        return;
    for (QGraphicsView *view : scene()->views()) {
        const QTransform toView = view->viewportTransform();
        std::vector<QRect> places;
        places.reserve(changed.size());
        // Whole view pixels about each, and one more for where a picture's copy is rounded to.
        for (const QRectF &place : changed)
            places.push_back(toView.mapRect(place).toAlignedRect().adjusted(-2, -2, 2, 2));
        // Worked out per view, since each has its own transform and viewport.
        const std::optional<std::vector<QRect>> tiles =
            changedTiles(view->viewport()->rect(), places);
        if (!tiles) {
            // update() repaints the item in every view, not only this one.
            update();
            continue;
        }
        for (const QRect &tile : *tiles)
            view->viewport()->update(tile);
    }
}

QRectF FieldItem::boundingRect() const
{
    // Grown on every side so that marks and labels beyond the field's edge lie inside the item.
    return QRectF(0, 0, core::kFieldWidth, core::kFieldHeight)
        .adjusted(-kReachBeyondTheEdge, -kReachBeyondTheEdge, kReachBeyondTheEdge,
                  kReachBeyondTheEdge);
}

void FieldItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *widget)
{
    // Pictures are drawn once at the view's scale, and startFrame tells the sprite cache which
    // scale this frame uses.
    const double scale = viewScale(*painter);
    sprites_.startFrame(scale);
    const QTransform toView = painter->worldTransform();
    // With the world transform reset, copies land on whole view pixels; the transform is put back
    // at the end for whatever the painter draws next.
    painter->setWorldTransform(QTransform());
    const auto *view = widget ? qobject_cast<const FieldView *>(widget->parentWidget()) : nullptr;
    PieceCopies copies(*painter, view ? view->exposed() : QRegion());
    const auto put = [&](QPointF at, const QImage &sprite) {
        copies.copy(centredAt(toView, at, sprite), sprite);
    };
    for (const Tank &tank : tanks_) {
        // A leaver's tank and mark are grey, but a spawn ring keeps the player's own colour.
        const int colour = tank.connected ? tank.colour : FieldSprites::kLeaver;
        if (!tank.onField) {
            put(tank.at, sprites_.marker(colour));
            continue;
        }
        put(tank.at, sprites_.tank(colour, tank.angle));
        if (tank.spawnProtected)
            put(tank.at, sprites_.spawnRing(tank.colour));
        if (tank.recentlyHit)
            put(tank.at, sprites_.hitRing());
    }
    for (const Shell &shell : shells_)
        put(shell.at, sprites_.shell(shell.colour, shell.angle));
    for (const Hit &hit : hits_)
        put(hit.at, sprites_.burst(hit.shooterColour));
    labels_.paint(copies, toView, scale);
    for (HitName &name : hitNames_) {
        // The halo text is drawn again only when the scale changed; its starting scale of 0 forces
        // the first draw.
        if (name.spriteScale != scale) {
            name.sprite = haloText(hitNameFont_, name.text, scale);
            name.spriteScale = scale;
        }
        // Copied by its top-left corner rather than centred, because placeOf already gives the
        // halo's box.
        copies.copy(copiedAt(toView, placeOf(name).topLeft(), {0, 0}), name.sprite);
    }
    painter->setWorldTransform(toView);
}

} // namespace field
