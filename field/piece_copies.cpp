// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/piece_copies.h"

namespace field {

PieceCopies::PieceCopies(QPainter &painter, const QRegion &exposed)
    : painter_(painter)
    , exposed_(exposed.rectCount() > 1 ? exposed : QRegion())
{
}

PieceCopies::~PieceCopies()
{
    // Clipping is turned off only if copy ever turned it on.
    if (clippedTo_)
        painter_.setClipping(false);
}

void PieceCopies::copy(QPoint at, const QImage &picture)
{
    if (exposed_.isEmpty()) {
        painter_.drawImage(at, picture);
        return;
    }
    const QRect place(at, picture.size());
    for (const QRect &piece : exposed_) {
        if (!piece.intersects(place))
            continue;
        // The clip is set only when the piece changes. The pointer points into exposed_, which
        // never changes after construction.
        if (clippedTo_ != &piece) {
            painter_.setClipRect(piece);
            clippedTo_ = &piece;
        }
        painter_.drawImage(at, picture);
    }
}

} // namespace field
