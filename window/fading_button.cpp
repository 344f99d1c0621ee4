// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window/fading_button.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>

namespace controls {

namespace {

constexpr qreal kDisabledOpacity = 0.6;

} // namespace

FadingButton::FadingButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
}

void FadingButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (isEnabled()) {
            setGraphicsEffect(nullptr);
        } else {
            auto *fade = new QGraphicsOpacityEffect(this);
            fade->setOpacity(kDisabledOpacity);
            setGraphicsEffect(fade);
        }
    }
    QPushButton::changeEvent(event);
}

} // namespace controls
