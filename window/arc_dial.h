// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "client_logic/dial_drag.h"

#include <QWidget>

namespace window {

// A rotary dial turned by dragging with the primary button: its value is the direction from its
// centre to the pointer, in degrees from screen-up, counter-clockwise, in (-180, 180]. Keyboard
// and wheel change nothing, and it never takes the keyboard focus.
class ArcDial : public QWidget {
    Q_OBJECT

public:
    explicit ArcDial(QWidget *parent);

    float value() const { return drag_.value(); }
    // The direction the dial points in, in degrees clockwise from screen-up, in [0, 360).
    double bearing() const;

signals:
    // Fired for every value taken during a drag, and once more at the release when the drag
    // ends on a value other than the one it started from.
    void changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    client_logic::DialDrag drag_;
};

} // namespace window
