// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "field/halo_text.h"
#include "field/piece_copies.h"
#include "game/game_state.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace field {

// The players' numbers beside their tanks, each in its player's colour (grey once they have
// left) on a light halo (halo_text.h); a number that connected players share says so after it,
// in red. In a crowd a number moves up or down a line or two where it would cover another. Each
// is drawn once for its text, colour and the view's scale, then only copied.
class FieldLabels {
public:
    FieldLabels();

    // `at`: where each tank is drawn, in field pixels, and `sharedBy`: how many connected players
    // have its number where more than one do, else 0; both in the order of `tanks`. A number is
    // shown as plain text; a long one is elided. Adds to `changed` the places, in field pixels, of
    // the labels that moved, changed, came or went.
    void show(const std::vector<game::TankView> &tanks, const std::vector<QPointF> &at,
              const std::vector<std::size_t> &sharedBy, std::vector<QRectF> &changed);
    // `toView` maps field pixels into the view, which `copies` copy into.
    void paint(PieceCopies &copies, const QTransform &toView, double scale);

private:
    struct Label {
        std::optional<std::string> number;
        QString elided;
        QColor colour;
        std::size_t sharedBy = 0;
        // The number, and what says that it is shared.
        std::vector<TextPart> parts;
        // Of the text, without its halo, in field pixels.
        QSizeF size;
        QImage sprite;
        double spriteScale = 0;
        QPointF topLeft;
        std::uint64_t shownIn = 0;
        // Its picture's place as last shown, in field pixels.
        std::optional<QRectF> place;
    };

    // Whether the label's picture changes.
    bool showText(Label &label, const std::string &number, QColor colour,
                  std::size_t sharedBy) const;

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
