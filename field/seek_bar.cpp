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
// A round's end, darker and broader than any hit beside it.
const QColor kRoundEnd(40, 40, 40);
constexpr int kRoundEndWidth = 4;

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
    // Marks and round ends are values in the slider's own range, in any order; the repaint places
    // each one afresh from the current range and geometry.
    update();
}

void SeekBar::setRoundEnds(std::vector<int> ends)
{
    roundEnds_ = std::move(ends);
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
    // The handle's centre moves between these ends, so a value maps to where the handle's centre
    // would be: a groove at x 10 and 200 wide with a 20-pixel handle gives a start of 20 and a
    // span of 180, so the minimum lies at 20 and the maximum at 200.
    return {groove.x() + handle.width() / 2, groove.width() - handle.width(), handle};
}

void SeekBar::paintEvent(QPaintEvent *event)
{
    // The slider is painted first so that the lines lie over its groove and handle.
    QSlider::paintEvent(event);
    // An empty range gives no position for any value, so nothing is drawn over the slider.
    if (maximum() <= minimum())
        return;
    const Track along = track();
    QPainter painter(this);
    const auto draw = [&](const std::vector<int> &values, const QPen &pen) {
        painter.setPen(pen);
        for (const int value : values) {
            const int x = along.start +
                          QStyle::sliderPositionFromValue(minimum(), maximum(), value, along.span);
            painter.drawLine(x, rect().top() + 1, x, rect().bottom() - 1);
        }
    };
    // Round ends go down before the hits, so a hit at or near a round's end still shows over the
    // broader line.
    draw(roundEnds_, QPen(kRoundEnd, kRoundEndWidth));
    draw(marks_, QPen(kMark, 2));
}

void SeekBar::mousePressEvent(QMouseEvent *event)
{
    const Track along = track();
    const QPoint at = event->position().toPoint();
    // A press on the handle is left to the slider, which starts a drag; elsewhere the value jumps
    // to the pressed point first, with points before the start or past the span giving the minimum
    // or maximum.
    if (event->button() == Qt::LeftButton && !along.handle.contains(at)) {
        setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), at.x() - along.start,
                                                 along.span));
    }
    // The slider then takes the press with its handle already under the pointer, so a drag carries
    // on from there.
    QSlider::mousePressEvent(event);
}

} // namespace field
