// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/field_scene.h"

#include "core/field_geometry.h"
#include "field/field_item.h"
#include "field/round_result_item.h"

namespace field {

FieldScene::FieldScene(QObject *parent)
    : QGraphicsScene(0, 0, core::kFieldWidth, core::kFieldHeight, parent)
    , field_(new FieldItem)
    , roundResult_(new RoundResultItem)
{
    // Two items: an index would cost more than it saves.
    setItemIndexMethod(NoIndex);
    addItem(field_);
    // A round's result, large over the whole field for its few seconds.
    roundResult_->setZValue(1);
    addItem(roundResult_);
}

void FieldScene::show(const views::GameViews &views)
{
    field_->show(views);
    roundResult_->show(views.roundResult);
}

} // namespace field
