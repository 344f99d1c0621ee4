// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/seek_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace field {

namespace {

// A hit's red, as the field's bursts are drawn in colour.
const QColor kMark(214, 39, 40);

} // namespace

SeekBar::SeekBar(QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Seek"));
}

void SeekBar::setMarks(std::vector<int> marks)
{
    marks_ = std::move(marks);
    update();
}

SeekBar::Track SeekBar::track() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    return {groove.x() + handle.width() / 2, groove.width() - handle.width(), handle};
}

void SeekBar::paintEvent(QPaintEvent *event)
{
    QSlider::paintEvent(event);
    if (marks_.empty() || maximum() <= minimum())
        return;
    const Track along = track();
    QPainter painter(this);
    painter.setPen(QPen(kMark, 2));
    for (const int mark : marks_) {
        const int x =
            along.start + QStyle::sliderPositionFromValue(minimum(), maximum(), mark, along.span);
        painter.drawLine(x, rect().top() + 1, x, rect().bottom() - 1);
    }
}

void SeekBar::mousePressEvent(QMouseEvent *event)
{
    const Track along = track();
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && !along.handle.contains(at)) {
        setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), at.x() - along.start,
                                                 along.span));
    }
    QSlider::mousePressEvent(event);
}

} // namespace field
