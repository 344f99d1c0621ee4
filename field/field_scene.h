// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "field/tank_pictures.h"
#include "game/game_state.h"
#include "views/game_views.h"

#include <QGraphicsScene>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace field {

class HitFlashItem;
class RoundResultItem;
class ShellItem;
class TankItem;

// The field in the scene's units, field pixels: one item for each tank, shell and recent hit that
// the game shows, kept up to date from its views. An item that did not change is not touched, so
// that only what moved is drawn again.
class FieldScene : public QGraphicsScene {
    Q_OBJECT

public:
    explicit FieldScene(QObject *parent = nullptr);

    void show(const views::GameViews &views);

private:
    void placeLabels(const std::vector<game::TankView> &tanks);

    TankPictures pictures_;
    std::unordered_map<game::ConnectionId, TankItem *> tanks_;
    std::unordered_map<game::ConnectionId, ShellItem *> shells_;
    std::map<std::uint64_t, HitFlashItem *> hits_;
    RoundResultItem *roundResult_;
};

} // namespace field
