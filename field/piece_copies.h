// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRegion>

namespace field {

// Copies pictures as they are into what a paint repaints, when that is a few pieces of the view:
// each copy once into each piece that it meets, clipped to that piece, a plain rectangle, which
// keeps Qt's copies on its fast path where a clip of many pieces would send each down its slow
// one. Into one piece, or with no pieces known, the copies are not clipped. The painter draws in
// view pixels, and is left unclipped at the end.
class PieceCopies {
public:
    PieceCopies(QPainter &painter, const QRegion &exposed);
    ~PieceCopies();
    PieceCopies(const PieceCopies &) = delete;
    PieceCopies &operator=(const PieceCopies &) = delete;

    void copy(QPoint at, const QImage &picture);

private:
    QPainter &painter_;
    QRegion exposed_;
    const QRect *clippedTo_ = nullptr;
};

} // namespace field
