// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/hit_event.h"

#include <QColor>
#include <QGraphicsItem>

namespace field {

// Where a shell met a tank: a burst in the shooter's colour, for as long as the hit is recent.
class HitFlashItem : public QGraphicsItem {
public:
    HitFlashItem();

    void show(const game::HitEvent &hit);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QColor colour_;
};

} // namespace field
