// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/field_view.h"

#include "core/field_geometry.h"
#include "field/field_scale.h"
#include "field/field_scene.h"
#include "views/tank_tint.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace field {

namespace {

const QColor kFieldGrey = views::qColor(core::kFieldGrey);
const QColor kSurround = views::qColor(views::kSurroundRgb);
const QColor kEdge = views::qColor(views::kEdgeRgb);

} // namespace

FieldView::FieldView(FieldScene *scene, QWidget *parent)
    : QGraphicsView(scene, parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The field's pictures are copied 1:1, so smoothing their transform buys nothing. The field's
    // item asks for the pieces of the field that change, or for all of it in a busy game; each
    // piece is drawn clipped to a plain rectangle, which keeps the copies on Qt's fast path.
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setViewportUpdateMode(MinimalViewportUpdate);
    // drawBackground covers every pixel: nothing needs filling before it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Nothing on the field takes input.
    setInteractive(false);
    setFocusPolicy(Qt::NoFocus);
    setMinimumSize(190, 240);
}

void FieldView::resizeEvent(QResizeEvent *event)
{
    const double scale = fieldScale(event->size());
    setTransform(QTransform::fromScale(scale, scale));
    QGraphicsView::resizeEvent(event);
}

void FieldView::paintEvent(QPaintEvent *event)
{
    exposed_ = event->region();
    QGraphicsView::paintEvent(event);
    exposed_ = QRegion();
}

void FieldView::drawBackground(QPainter *painter, const QRectF &exposedRect)
{
    // In whole view pixels and each pixel once: the field's edge covers where its grey meets the
    // surround, and smoothed or overlapping fills of the whole view would cost a good part of each
    // frame.
    const QTransform toView = painter->worldTransform();
    const QRect field = toView.mapRect(sceneRect()).toAlignedRect();
    // Drawn outside a paint event (render()), all that it is asked for.
    const QRegion exposed =
        exposed_.isEmpty() ? QRegion(toView.mapRect(exposedRect).toAlignedRect()) : exposed_;
    painter->resetTransform();
    painter->setRenderHint(QPainter::Antialiasing, false);
    for (const QRect &strip : exposed.subtracted(field))
        painter->fillRect(strip, kSurround);
    for (const QRect &piece : exposed.intersected(field))
        painter->fillRect(piece, kFieldGrey);
    painter->setRenderHint(QPainter::Antialiasing);
    QPen edge(kEdge, views::kEdgeWidth);
    edge.setCosmetic(true);
    edge.setJoinStyle(Qt::MiterJoin);
    painter->setPen(edge);
    painter->setBrush(Qt::NoBrush);
    // The edge only where a piece meets it, each clipped to a plain rectangle.
    const QRegion edgeBand = QRegion(field.adjusted(-views::kEdgeWidth - 1, -views::kEdgeWidth - 1,
                                                    views::kEdgeWidth + 1, views::kEdgeWidth + 1)) -
                             field.adjusted(views::kEdgeWidth + 1, views::kEdgeWidth + 1,
                                            -views::kEdgeWidth - 1, -views::kEdgeWidth - 1);
    for (const QRect &piece : exposed) {
        if (!edgeBand.intersects(piece))
            continue;
        painter->setClipRect(piece);
        painter->setWorldTransform(toView);
        painter->drawRect(sceneRect());
        painter->resetTransform();
    }
    painter->setClipping(false);
    painter->setWorldTransform(toView);
}

} // namespace field
