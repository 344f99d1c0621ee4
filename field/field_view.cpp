// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/field_view.h"

#include "core/field_geometry.h"
#include "field/field_scale.h"
#include "field/field_scene.h"
#include "views/tank_tint.h"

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
    // The field's pictures are copied 1:1, so smoothing their transform buys nothing; and nearly
    // all of the field changes in every frame of a busy game, so the whole of it is drawn: the
    // least region of each frame's changes costs more to work out than it saves, and its clip
    // sends every copy through Qt's painting threads.
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setViewportUpdateMode(FullViewportUpdate);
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

void FieldView::drawBackground(QPainter *painter, const QRectF &exposed)
{
    // In whole view pixels and each pixel once: the field's edge covers where its grey meets the
    // surround, and smoothed or overlapping fills of the whole view would cost a good part of each
    // frame.
    const QTransform toView = painter->worldTransform();
    const QRect field = toView.mapRect(sceneRect()).toAlignedRect();
    painter->resetTransform();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QRegion surround = QRegion(toView.mapRect(exposed).toAlignedRect()) - field;
    for (const QRect &strip : surround)
        painter->fillRect(strip, kSurround);
    painter->fillRect(field, kFieldGrey);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setWorldTransform(toView);
    QPen edge(kEdge, views::kEdgeWidth);
    edge.setCosmetic(true);
    edge.setJoinStyle(Qt::MiterJoin);
    painter->setPen(edge);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(sceneRect());
}

} // namespace field
