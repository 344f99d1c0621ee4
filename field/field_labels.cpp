// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/field_labels.h"

#include "field/device_sprite.h"
#include "field/label_nudge.h"
#include "views/display_text.h"
#include "views/field_look.h"
#include "views/tank_tint.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <cmath>

namespace field {

namespace {

const QColor kHalo = views::qColor(views::kLabelHaloRgb);

// A label's picture about its text: the halo, and a pixel for its smoothed edge.
QRectF haloBox(QSizeF text)
{
    return QRectF(QPointF(0, 0), text)
        .adjusted(-views::kLabelHalo - 1, -views::kLabelHalo - 1, views::kLabelHalo + 1,
                  views::kLabelHalo + 1);
}

} // namespace

FieldLabels::FieldLabels()
{
    font_.setPixelSize(int(views::kLabelSize));
}

void FieldLabels::showText(Label &label, const std::string &number, QColor colour) const
{
    if (label.number != number) {
        label.number = number;
        const QFontMetricsF metrics(font_);
        const QString elided =
            metrics.elidedText(views::displayText(number), Qt::ElideRight, views::kLongestLabel);
        if (elided != label.elided) {
            label.elided = elided;
            label.size = QSizeF(metrics.horizontalAdvance(elided), metrics.height());
            label.spriteScale = 0;
        }
    }
    if (colour != label.colour) {
        label.colour = colour;
        label.spriteScale = 0;
    }
}

void FieldLabels::show(const std::vector<game::TankView> &tanks, const std::vector<QPointF> &at)
{
    ++shows_;
    shown_.clear();
    std::vector<QRectF> wanted;
    wanted.reserve(tanks.size());
    for (std::size_t i = 0; i < tanks.size(); ++i) {
        const game::TankView &tank = tanks[i];
        Label &label = labels_[tank.id];
        label.shownIn = shows_;
        showText(label, tank.playerNumber,
                 tank.connected ? views::playerColour(tank.colour) : views::kLeaverGrey);
        shown_.push_back(&label);
        // Where the label goes when nothing is in its way: beside the tank, towards the field's
        // middle near the right edge.
        const double gap =
            (tank.onField ? views::kBoxReach : views::kMarkerRadius) + views::kLabelGap;
        const double left = at[i].x() > views::kLabelsTurnLeftAt ? -gap - label.size.width() : gap;
        wanted.emplace_back(at[i] + QPointF(left, -label.size.height() / 2), label.size);
    }
    std::erase_if(labels_, [this](const auto &label) { return label.second.shownIn != shows_; });
    // Each crowd is sorted out anew only when a label moved.
    if (wanted != wanted_) {
        const double height = wanted.empty() ? 0 : wanted.front().height();
        nudges_ = labelNudges(wanted, height, views::kMostLabelNudges);
        wanted_ = std::move(wanted);
    }
    for (std::size_t i = 0; i < shown_.size(); ++i)
        shown_[i]->topLeft = wanted_[i].topLeft() + QPointF(0, nudges_[i]);
}

QImage FieldLabels::drawn(const Label &label, double scale) const
{
    const QRectF box = haloBox(label.size);
    QImage sprite(QSize(int(std::ceil(box.width() * scale)), int(std::ceil(box.height() * scale))),
                  QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.translate(-box.topLeft());
    QPainterPath text;
    text.addText(0, QFontMetricsF(font_).ascent(), font_, label.elided);
    QPen halo(kHalo, 2 * views::kLabelHalo);
    halo.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(text, halo);
    painter.fillPath(text, label.colour);
    painter.end();
    // A copy, without the paint engine that an image keeps once painted on.
    return sprite.copy();
}

void FieldLabels::paint(QPainter &painter, const QTransform &toView, double scale)
{
    for (Label *label : shown_) {
        if (label->spriteScale != scale) {
            label->sprite = drawn(*label, scale);
            label->spriteScale = scale;
        }
        painter.drawImage(copiedAt(toView, label->topLeft + haloBox(label->size).topLeft(), {0, 0}),
                          label->sprite);
    }
}

} // namespace field
