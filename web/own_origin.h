// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QByteArray>

namespace web {

// Whether a request with these Origin and Host headers comes from a page that this server served,
// or from no page at all (no Origin): a browser names the origin of the page that asks, and a page
// of this server's has the scheme http and the host and port that the browser asked for. A
// WebSocket is open to any site's pages otherwise.
bool isOwnOrigin(const QByteArray &origin, const QByteArray &host);

} // namespace web
