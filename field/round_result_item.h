// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "field/round_result_layout.h"
#include "game/round_result.h"
#include "views/round_result_text.h"

#include <QGraphicsItem>
#include <chrono>
#include <optional>

namespace field {

// A round's result, large across the middle of the field while it is shown: who won with how
// many points, and everyone's points below, as layOutRoundResult places them.
class RoundResultItem : public QGraphicsItem {
public:
    RoundResultItem();

    void show(const std::optional<game::RoundResult> &result);
    const RoundResultLayout &layout() const { return layout_; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    // When the round shown ended.
    std::optional<std::chrono::steady_clock::time_point> endedAt_;
    views::RoundResultText text_;
    RoundResultLayout layout_;
};

} // namespace field
