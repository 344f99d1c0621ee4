// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/field_scene.h"

#include "core/field_geometry.h"
#include "field/hit_flash_item.h"
#include "field/label_item.h"
#include "field/label_nudge.h"
#include "field/round_result_item.h"
#include "field/shell_item.h"
#include "field/tank_item.h"
#include "views/field_look.h"

namespace field {

namespace {

// Stacking: shells fly over the tanks, and a hit shows over both.
constexpr double kTankLayer = 0;
constexpr double kShellLayer = 1;
constexpr double kHitLayer = 2;
// Over everything, so that a crowd's numbers stay legible.
constexpr double kLabelLayer = 3;
// A round's result, large over the whole field for its few seconds.
constexpr double kRoundResultLayer = 4;

// Leaves one item in `items` for each view, under its key: shows each view in the item it had,
// or in one that `make` adds to the scene, and deletes the items that no view has any more.
template <typename Items, typename View, typename KeyOf, typename Make>
void showEach(Items &items, const std::vector<View> &views, KeyOf keyOf, Make make)
{
    Items shown;
    for (const View &view : views) {
        const auto key = keyOf(view);
        const auto found = items.find(key);
        auto *item = found == items.end() ? make() : found->second;
        if (found != items.end())
            items.erase(found);
        item->show(view);
        shown.emplace(key, item);
    }
    for (const auto &[key, gone] : items)
        delete gone;
    items = std::move(shown);
}

} // namespace

FieldScene::FieldScene(QObject *parent)
    : QGraphicsScene(0, 0, core::kFieldWidth, core::kFieldHeight, parent)
{
    // Nearly everything moves every second: an index would cost more than it saves.
    setItemIndexMethod(NoIndex);
    roundResult_ = new RoundResultItem;
    roundResult_->setZValue(kRoundResultLayer);
    addItem(roundResult_);
}

void FieldScene::show(const views::GameViews &views)
{
    const auto add = [this](auto *item, double layer) {
        item->setZValue(layer);
        addItem(item);
        return item;
    };
    showEach(
        tanks_, views.tanks, [](const game::TankView &tank) { return tank.id; },
        [&] {
            auto *label = new LabelItem;
            label->setZValue(kLabelLayer);
            return add(new TankItem(pictures_, label), kTankLayer);
        });
    placeLabels(views.tanks);
    showEach(
        shells_, views.shells, [](const game::ShellView &shell) { return shell.id; },
        [&] { return add(new ShellItem, kShellLayer); });
    showEach(
        hits_, views.hits, [](const game::HitEvent &hit) { return hit.sequence; },
        [&] { return add(new HitFlashItem, kHitLayer); });
    roundResult_->show(views.roundResult);
}

void FieldScene::placeLabels(const std::vector<game::TankView> &tanks)
{
    std::vector<QRectF> wanted;
    wanted.reserve(tanks.size());
    for (const game::TankView &tank : tanks)
        wanted.push_back(tanks_.at(tank.id)->labelBox());
    const double height = wanted.empty() ? 0 : wanted.front().height();
    const std::vector<double> nudges = labelNudges(wanted, height, views::kMostLabelNudges);
    for (std::size_t i = 0; i < tanks.size(); ++i)
        tanks_.at(tanks[i].id)->placeLabel(wanted[i].topLeft() + QPointF(0, nudges[i]));
}

} // namespace field
