// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QPushButton>

namespace window {

// A push button drawn at 0.6 of its opacity while disabled.
class FadingButton : public QPushButton {
    Q_OBJECT

public:
    FadingButton(const QString &caption, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace window
