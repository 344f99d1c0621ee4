// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <string>
#include <vector>

namespace views {

// The light margin that a reader needs about a QR code, in modules on every side.
inline constexpr int kQrQuietZone = 4;

// A QR code as its modules, `size` by `size`, without its quiet zone.
struct QrCode {
    int size = 0;
    // Row by row from the top left; true for a dark module.
    std::vector<bool> dark;

    bool isDark(int x, int y) const { return dark[std::size_t(y * size + x)]; }
};

// The QR code of `text`, with the middle level of error correction; size 0 if it cannot be made.
QrCode qrCode(const std::string &text);

} // namespace views
