// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>

namespace views {

// Turns any number of requests into at most one refresh per interval: the first request after a
// quiet spell is served at once (once the event loop is free), later ones at the interval's end.
class RefreshPacer : public QObject {
    Q_OBJECT

public:
    RefreshPacer(std::chrono::milliseconds interval, QObject *parent);

    void request();

signals:
    void due();

private:
    std::chrono::milliseconds interval_;
    QTimer timer_;
    QElapsedTimer sinceLast_;
};

} // namespace views
