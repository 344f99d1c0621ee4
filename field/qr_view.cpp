// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/qr_view.h"

#include <QPainter>
#include <algorithm>

namespace field {

namespace {

constexpr int kModulePixels = 4;

} // namespace

QrView::QrView(views::QrCode code, QWidget *parent)
    : QWidget(parent)
    , code_(std::move(code))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("QR code of the page's address"));
}

QSize QrView::sizeHint() const
{
    // The code plus a quiet zone on each side, at kModulePixels a module. A 25-module code with a
    // zone of 4 gives 33 modules, which is 132 pixels.
    const int side = (code_.size + 2 * views::kQrQuietZone) * kModulePixels;
    return {side, side};
}

void QrView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The white fill covers the quiet zone and any pixels left over beside the code.
    painter.fillRect(rect(), Qt::white);
    const int modules = code_.size + 2 * views::kQrQuietZone;
    // Whole pixels per module, at least 1, from the shorter side, so every module is square and
    // all are the same size. A 140-pixel side gives 140 / 33 = 4.
    const int pixels = std::max(1, std::min(width(), height()) / modules);
    // The same offset is used on both axes, so the code is centred in a square the size of the
    // shorter side: (140 - 132) / 2 = 4.
    const int offset = (std::min(width(), height()) - modules * pixels) / 2;
    for (int y = 0; y < code_.size; ++y) {
        for (int x = 0; x < code_.size; ++x) {
            if (code_.isDark(x, y)) {
                painter.fillRect(offset + (x + views::kQrQuietZone) * pixels,
                                 offset + (y + views::kQrQuietZone) * pixels, pixels, pixels,
                                 Qt::black);
            }
        }
    }
}

} // namespace field
