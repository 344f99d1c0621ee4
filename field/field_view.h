// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QGraphicsView>

namespace field {

class FieldScene;

// Shows the field scaled to fill the view with its proportions kept, on the client's background
// grey and with its edge drawn, on a darker surround. It only scales: the scene places the items.
class FieldView : public QGraphicsView {
    Q_OBJECT

public:
    FieldView(FieldScene *scene, QWidget *parent);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &exposed) override;
};

} // namespace field
