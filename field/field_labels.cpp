// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/field_labels.h"

#include "field/device_sprite.h"
#include "field/halo_text.h"
#include "field/label_nudge.h"
#include "views/display_text.h"
#include "views/field_look.h"
#include "views/player_numbers.h"
#include "views/tank_tint.h"

#include <QFontMetricsF>

namespace field {

namespace {

const QColor kSharedMark = views::qColor(views::kSharedNumberRgb);

} // namespace

FieldLabels::FieldLabels()
{
    // setPixelSize takes whole pixels, so a fractional label size would be cut down.
    font_.setPixelSize(int(views::kLabelSize));
}

// Changed when the colour or share count differs, or when the elided text does; a new number that
// elides to the same text does not count as a change.
bool FieldLabels::showText(Label &label, const std::string &number, QColor colour,
                           std::size_t sharedBy) const
{
    bool changed = colour != label.colour || sharedBy != label.sharedBy;
    if (label.number != number) {
        label.number = number;
        const QString elided = QFontMetricsF(font_).elidedText(
            views::displayText(number), Qt::ElideRight, views::kLongestLabel);
        changed = changed || elided != label.elided;
        label.elided = elided;
    }
    if (!changed)
        return false;
    label.colour = colour;
    label.sharedBy = sharedBy;
    label.parts = {{label.elided, colour}};
    if (sharedBy > 1)
        label.parts.push_back({views::sharedNumberMark(sharedBy), kSharedMark});
    label.size = haloTextSize(font_, label.parts);
    // A scale of 0 makes the next paint draw the picture again.
    label.spriteScale = 0;
    return true;
}

void FieldLabels::show(const std::vector<game::TankView> &tanks, const std::vector<QPointF> &at,
                       const std::vector<std::size_t> &sharedBy, std::vector<QRectF> &changed)
{
    // Labels stamped with this count are the ones shown now; the rest are erased below.
    ++shows_;
    shown_.clear();
    std::vector<QRectF> wanted;
    wanted.reserve(tanks.size());
    std::vector<bool> redrawn;
    redrawn.reserve(tanks.size());
    for (std::size_t i = 0; i < tanks.size(); ++i) {
        const game::TankView &tank = tanks[i];
        // operator[] makes a fresh label for a tank seen for the first time.
        Label &label = labels_[tank.id];
        label.shownIn = shows_;
        redrawn.push_back(showText(
            label, tank.playerNumber,
            tank.connected ? views::playerColour(tank.colour) : views::kLeaverGrey, sharedBy[i]));
        // Pointers into the map stay valid across inserts, and the erase below removes only labels
        // not stamped in this call, none of which are in shown_.
        shown_.push_back(&label);
        // Where the label goes when nothing is in its way: beside the tank, towards the field's
        // middle near the right edge.
        const double gap =
            (tank.onField ? views::kBoxReach : views::kMarkerRadius) + views::kLabelGap;
        // Past kLabelsTurnLeftAt the label goes to the tank's left, its right edge a gap away from
        // the tank.
        const double left = at[i].x() > views::kLabelsTurnLeftAt ? -gap - label.size.width() : gap;
        wanted.emplace_back(at[i] + QPointF(left, -label.size.height() / 2), label.size);
    }
    std::erase_if(labels_, [&](const auto &label) {
        if (label.second.shownIn == shows_)
            return false;
        if (label.second.place)
            changed.push_back(*label.second.place);
        return true;
    });
    // Each crowd is sorted out anew only when a label moved.
    if (wanted != wanted_) {
        // The first label's height is passed as the crowd's line height; with no labels it is 0.
        const double height = wanted.empty() ? 0 : wanted.front().height();
        nudges_ = labelNudges(wanted, height, views::kMostLabelNudges);
        wanted_ = std::move(wanted);
    }
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        Label &label = *shown_[i];
        // nudges_ and wanted_ follow the same tank order as shown_.
        label.topLeft = wanted_[i].topLeft() + QPointF(0, nudges_[i]);
        const QRectF place = haloBox(label.size).translated(label.topLeft);
        // A label with the same place and picture needs no repaint; otherwise both its old and new
        // places are repainted.
        if (label.place == place && !redrawn[i])
            continue;
        if (label.place)
            changed.push_back(*label.place);
        changed.push_back(place);
        label.place = place;
    }
}

void FieldLabels::paint(PieceCopies &copies, const QTransform &toView, double scale)
{
    for (Label *label : shown_) {
        if (label->spriteScale != scale) {
            label->sprite = haloText(font_, label->parts, scale);
            label->spriteScale = scale;
        }
        // The halo box's offset is added to the text's corner so that the picture's own corner
        // lands on the view pixel it is copied to.
        copies.copy(copiedAt(toView, label->topLeft + haloBox(label->size).topLeft(), {0, 0}),
                    label->sprite);
    }
}

} // namespace field
