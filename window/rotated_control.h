// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "core/motion.h"

#include <QWidget>

namespace window {

// A control placed by a box in field coordinates and turned clockwise about the box's centre.
// The widget covers the turned box, so the drawing may reach beyond the unturned one.
class RotatedControl : public QWidget {
    Q_OBJECT

public:
    RotatedControl(QSizeF boxSize, QWidget *parent);

    // The top-left corner of the unturned box.
    core::FieldPoint Position() const { return position_; }
    void setPosition(core::FieldPoint position);
    float RotationAngle() const { return rotationAngle_; }
    // An angle within 0.0001 degrees of the current one changes nothing.
    void setRotationAngle(float degrees);

protected:
    // Draws the unturned box with its top-left corner at the origin.
    virtual void paintBox(QPainter &painter, const QRectF &box) = 0;
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF turnedBounds() const;
    void place();

    QSizeF boxSize_;
    core::FieldPoint position_{0.0f, 0.0f};
    float rotationAngle_ = 0.0f;
};

} // namespace window
