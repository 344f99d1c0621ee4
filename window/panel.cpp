// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window/panel.h"

#include <QPainter>

namespace window {

namespace {

const QColor kBorder(204, 204, 204);

} // namespace

Panel::Panel(int height, QWidget *parent)
    : QWidget(parent)
{
    resize(parent->width(), height);
}

void Panel::alignLeft(std::initializer_list<Cell> cells)
{
    int left = 0;
    for (const auto &[control, width] : cells) {
        control->setGeometry(left, 0, width, height());
        left += width;
    }
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The window's own background: a row hides what lies behind it, such as a driven tank.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(kBorder);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace window
