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
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                   QPainter::TextAntialiasing);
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
    painter->fillRect(exposed, kSurround);
    const QRectF field = sceneRect();
    painter->fillRect(field, kFieldGrey);
    QPen edge(kEdge, views::kEdgeWidth);
    edge.setCosmetic(true);
    edge.setJoinStyle(Qt::MiterJoin);
    painter->setPen(edge);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(field);
}

} // namespace field
