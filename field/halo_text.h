// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace field {

// Text on the field, on a light halo that keeps it legible over anything beneath it: the players'
// numbers, who hit whom.

// A piece of such a text in its colour.
struct TextPart {
    QString text;
    QColor colour;

    bool operator==(const TextPart &) const = default;
};

// The parts one after the other, in field pixels.
QSizeF haloTextSize(const QFont &font, const std::vector<TextPart> &parts);

// Where the picture of a text of `size` reaches, about the text's own box at (0, 0): its halo and
// a pixel for its smoothed edge.
QRectF haloBox(QSizeF size);

// The parts in `font` at `scale` view pixels per field pixel, the picture covering haloBox.
QImage haloText(const QFont &font, const std::vector<TextPart> &parts, double scale);

} // namespace field
