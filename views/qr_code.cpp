// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "views/qr_code.h"

#include <memory>
#include <qrencode.h>

namespace views {

QrCode qrCode(const std::string &text)
{
    // Version 0: the smallest that holds the text; case-sensitive, so that an address keeps its
    // letters as they are.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> encoded(
        QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
    if (!encoded)
        return {};
    QrCode code{encoded->width, {}};
    const std::size_t modules = std::size_t(encoded->width) * std::size_t(encoded->width);
    code.dark.reserve(modules);
    for (std::size_t module = 0; module < modules; ++module) {
        // Bit 0 of each byte is the module's colour; the others say what part of the code it is.
        code.dark.push_back((encoded->data[module] & 1) != 0);
    }
    return code;
}

} // namespace views
