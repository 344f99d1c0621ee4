// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/game_state.h"

#include <QGraphicsItem>

namespace field {

// A player's shell: the client's marker, an ellipse in a 10 x 15 box turned about its centre,
// filled in the player's colour with a black outline.
class ShellItem : public QGraphicsItem {
public:
    ShellItem();

    void show(const game::ShellView &shell);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    int colour_ = -1;
};

} // namespace field
