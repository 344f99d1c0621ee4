// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "views/game_views.h"

#include <QGraphicsScene>

namespace field {

class FieldItem;
class RoundResultItem;

// The field in the scene's units, field pixels: everything that moves on it in one item, drawn in
// one pass, and a round's result over it while it shows; kept up to date from the game's views.
class FieldScene : public QGraphicsScene {
    Q_OBJECT

public:
    explicit FieldScene(QObject *parent = nullptr);

    void show(const views::GameViews &views);

private:
    FieldItem *field_;
    RoundResultItem *roundResult_;
};

} // namespace field
