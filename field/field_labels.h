// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game/game_state.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace field {

// The players' numbers beside their tanks, each in its player's colour (grey once they have
// left) on a light halo that keeps it legible over anything beneath it; in a crowd a number moves
// up or down a line or two where it would cover another. Each is drawn once for its text, colour
// and the view's scale, then only copied.
class FieldLabels {
public:
    FieldLabels();

    // `at`: where each tank is drawn, in field pixels, in the order of `tanks`. A number is shown
    // as plain text; a long one is elided.
    void show(const std::vector<game::TankView> &tanks, const std::vector<QPointF> &at);
    // `toView` maps field pixels into the view, which `painter` draws in untransformed.
    void paint(QPainter &painter, const QTransform &toView, double scale);

private:
    struct Label {
        std::optional<std::string> number;
        QString elided;
        QColor colour;
        // Of the text, without its halo, in field pixels.
        QSizeF size;
        QImage sprite;
        double spriteScale = 0;
        QPointF topLeft;
        std::uint64_t shownIn = 0;
    };

    void showText(Label &label, const std::string &number, QColor colour) const;
    QImage drawn(const Label &label, double scale) const;

    QFont font_;
    std::unordered_map<game::ConnectionId, Label> labels_;
    // In the tanks' order, which is the order they are drawn in.
    std::vector<Label *> shown_;
    std::uint64_t shows_ = 0;
    // Where the labels were wanted when they were last nudged apart, and by how much.
    std::vector<QRectF> wanted_;
    std::vector<double> nudges_;
};

} // namespace field
