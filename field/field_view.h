// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QGraphicsView>
#include <QRegion>

namespace field {

class FieldScene;

// Shows the field scaled to fill the view with its proportions kept, on the client's background
// grey and with its edge drawn, on a darker surround. It only scales: the scene places the items.
class FieldView : public QGraphicsView {
    Q_OBJECT

public:
    FieldView(FieldScene *scene, QWidget *parent);

    // What the viewport repaints, while it paints; empty otherwise.
    const QRegion &exposed() const { return exposed_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &exposed) override;

private:
    QRegion exposed_;
};

} // namespace field
