// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "views/qr_code.h"

#include <QWidget>

namespace field {

// A QR code drawn dark on white with the quiet zone that a reader needs, each module a whole
// number of pixels, so that a phone's camera reads it from across a room.
class QrView : public QWidget {
    Q_OBJECT

public:
    // At the desktop's size of text.
    static constexpr int kModulePixels = 4;

    QrView(views::QrCode code, QWidget *parent);

    void setModulePixels(int pixels);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    views::QrCode code_;
    int modulePixels_ = kModulePixels;
};

} // namespace field
