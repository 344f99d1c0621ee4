// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window/fading_button.h"

#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace window {

namespace {

constexpr qreal kDisabledOpacity = 0.6;

} // namespace

FadingButton::FadingButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
}

// The whole button fades as one picture, as a graphics effect would fade it: drawn with the
// painter's opacity piece by piece, the caption would show the button face through itself.
void FadingButton::paintEvent(QPaintEvent *event)
{
    if (isEnabled()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPixmap face(size() * devicePixelRatio());
    face.setDevicePixelRatio(devicePixelRatio());
    face.fill(Qt::transparent);
    {
        QStylePainter facePainter(&face, this);
        QStyleOptionButton option;
        initStyleOption(&option);
        facePainter.drawControl(QStyle::CE_PushButton, option);
    }
    QPainter painter(this);
    painter.setOpacity(kDisabledOpacity);
    painter.drawPixmap(0, 0, face);
}

} // namespace window
