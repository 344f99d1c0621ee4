// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field_picture.h"

#include "core/field_geometry.h"
#include "game/palette.h"

#include <cstdlib>

namespace support {

namespace {

// The client's background grey, which fills the field.
constexpr QRgb kFieldGrey = 0xf0f0f0;
// The pictures are drawn smoothly scaled: their edges blend, their insides keep the colour.
constexpr int kColourTolerance = 6;
// Enough of a colour in a box that it cannot be a blended edge of something else.
constexpr int kShownPixels = 20;

bool isNear(QRgb pixel, const QColor &colour)
{
    return std::abs(qRed(pixel) - colour.red()) <= kColourTolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= kColourTolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= kColourTolerance;
}

} // namespace

QColor playerColour(std::size_t index)
{
    const core::Rgb rgb = game::kPlayerColours.at(index);
    return {rgb.red, rgb.green, rgb.blue};
}

// The field is the one region that its grey fills from top to bottom: its columns are the ones
// mostly of that grey, and its rows are counted within them only, since the scoreboard's header
// has rows of that grey too.
FieldPicture::FieldPicture(QImage image)
    : image_(std::move(image))
{
    const auto greyShare = [&](int x0, int x1, int y0, int y1) {
        int grey = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                grey += (image_.pixel(x, y) & 0xffffff) == kFieldGrey;
        return double(grey) / ((x1 - x0) * (y1 - y0));
    };
    int left = -1, right = -1, top = -1, bottom = -1;
    for (int x = 0; x < image_.width(); ++x) {
        if (greyShare(x, x + 1, 0, image_.height()) > 0.5) {
            left = left < 0 ? x : left;
            right = x;
        }
    }
    for (int y = 0; left >= 0 && y < image_.height(); ++y) {
        if (greyShare(left, right + 1, y, y + 1) > 0.5) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    // The edge's inner pixel is the field's outermost one.
    if (top >= 0)
        field_ = QRectF(QPointF(left - 1, top - 1), QPointF(right + 2, bottom + 2));
}

QRect FieldPicture::pixelsOf(const QRectF &box) const
{
    const double scale = field_.width() / double(core::kFieldWidth);
    return QRectF(field_.topLeft() + box.topLeft() * scale, box.size() * scale)
        .toAlignedRect()
        .intersected(image_.rect());
}

int FieldPicture::count(const QRectF &box, const QColor &colour) const
{
    const QRect pixels = pixelsOf(box);
    int matching = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            matching += isNear(image_.pixel(x, y), colour);
    return matching;
}

bool FieldPicture::shows(const QRectF &box, const QColor &colour) const
{
    return count(box, colour) >= kShownPixels;
}

std::optional<std::size_t> FieldPicture::playerColourIn(const QRectF &box) const
{
    std::optional<std::size_t> found;
    for (std::size_t colour = 0; colour < game::kPlayerColours.size(); ++colour) {
        if (shows(box, playerColour(colour))) {
            if (found)
                return std::nullopt;
            found = colour;
        }
    }
    return found;
}

std::optional<QPointF> FieldPicture::centreOf(const QColor &colour) const
{
    const QRect pixels = pixelsOf({0, 0, double(core::kFieldWidth), double(core::kFieldHeight)});
    QPointF sum;
    int count = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if ((image_.pixel(x, y) & 0xffffff) == (colour.rgb() & 0xffffff)) {
                sum += QPointF(x, y);
                ++count;
            }
        }
    }
    if (count == 0)
        return std::nullopt;
    const double scale = field_.width() / double(core::kFieldWidth);
    return (sum / count - field_.topLeft()) / scale;
}

} // namespace support
