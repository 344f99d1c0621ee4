// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QByteArray>
#include <QHttpServerResponder>

class QHttpServerRequest;

namespace web {

// Answers `request` with `body` of `type` (none for an answer without one), and the page's own
// headers: a HEAD as its GET, without the body.
void answer(const QHttpServerRequest &request, QHttpServerResponder &&responder,
            QHttpServerResponder::StatusCode status, const QByteArray &type = {},
            const QByteArray &body = {});

} // namespace web
