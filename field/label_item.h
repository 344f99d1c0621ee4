// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QImage>
#include <QString>

namespace field {

// A player's number on the field, in their colour on a light halo that keeps it legible over
// tanks, shells and other labels. Its origin is the text's top left; drawn once for each text,
// colour and scale of the view, then only copied.
class LabelItem : public QGraphicsItem {
public:
    LabelItem();

    // `text` is shown as plain text; a long one is elided.
    void show(const QString &text, QColor colour);
    // Of the text, without its halo, in field pixels.
    QSizeF size() const { return size_; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QImage drawn(double scale) const;

    QFont font_;
    QString shown_;
    QString elided_;
    QColor colour_;
    QSizeF size_;
    QImage sprite_;
    double spriteScale_ = 0;
};

} // namespace field
