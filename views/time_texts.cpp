// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "views/time_texts.h"

#include <QDateTime>
#include <algorithm>

namespace views {

namespace {

QString minutesAndSeconds(std::int64_t seconds)
{
    // Minutes do not wrap at 60, and seconds are padded to two digits. For example, 125 gives
    // "2:05" and 4502 gives "75:02".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString clockTimeText(game::GameState::Clock::time_point at)
{
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
    // QDateTime here uses the machine's local time zone.
    return QDateTime::fromMSecsSinceEpoch(milliseconds).toString(QStringLiteral("HH:mm:ss"));
}

QString recordingTimeText(std::int64_t milliseconds)
{
    // Negative times clamp to 0 first, and whole seconds are rounded down. For example, 7999 ms
    // gives "0:07" and -5 gives "0:00".
    return minutesAndSeconds(std::max<std::int64_t>(milliseconds, 0) / 1000);
}

QString countdownText(game::GameState::Clock::duration left)
{
    // The time left is rounded up to the second. For example, 61.2 s gives "1:02" and 0.1 s gives
    // "0:01".
    return QStringLiteral("Round ends in ") +
           minutesAndSeconds(std::chrono::ceil<std::chrono::seconds>(left).count());
}

} // namespace views
