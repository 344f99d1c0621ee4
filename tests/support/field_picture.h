// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <cstddef>
#include <optional>

namespace support {

// What tank-field's window shows, with its field found in it, read in the field's own pixels
// (380 x 480, origin at the top left).
class FieldPicture {
public:
    explicit FieldPicture(QImage image);

    bool hasField() const { return !field_.isEmpty(); }

    // How many pixels within a box of field pixels have about the colour.
    int count(const QRectF &box, const QColor &colour) const;
    // Whether enough of them do that they cannot be a blended edge of something else.
    bool shows(const QRectF &box, const QColor &colour) const;
    // The index of the player colour that fills much of the box, if exactly one does.
    std::optional<std::size_t> playerColourIn(const QRectF &box) const;
    // The middle of everything in exactly the colour, in field pixels; empty without any.
    std::optional<QPointF> centreOf(const QColor &colour) const;

private:
    QRect pixelsOf(const QRectF &box) const;

    QImage image_;
    // In the image's pixels.
    QRectF field_;
};

QColor playerColour(std::size_t index);

} // namespace support
