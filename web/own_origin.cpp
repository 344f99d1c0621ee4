// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "web/own_origin.h"

#include <QUrl>

namespace web {

bool isOwnOrigin(const QByteArray &origin, const QByteArray &host)
{
    // An empty Origin counts as no page asking, and passes.
    if (origin.isEmpty())
        return true;
    const QUrl page(QString::fromLatin1(origin), QUrl::StrictMode);
    const QUrl asked("http://" + QString::fromLatin1(host), QUrl::StrictMode);
    return page.isValid() && asked.isValid() && page.scheme() == QLatin1String("http") &&
           page.path().isEmpty() && asked.path().isEmpty() && page.userInfo().isEmpty() &&
           !page.host().isEmpty() && page.host() == asked.host() && page.port(80) == asked.port(80);
}

} // namespace web
