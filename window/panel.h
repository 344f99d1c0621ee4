// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QWidget>
#include <initializer_list>
#include <utility>

namespace window {

// A control row of a fixed height: controls lined up from the left, each with its own width and
// the full height of the row; the rest of the row stays empty.
class Panel : public QWidget {
    Q_OBJECT

public:
    using Cell = std::pair<QWidget *, int>;

    Panel(int height, QWidget *parent);

    // The controls with their widths, from the left.
    void alignLeft(std::initializer_list<Cell> cells);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace window
