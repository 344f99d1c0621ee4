// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "views/playback_text.h"

namespace views {

QString speedText(double speed)
{
    return QString::number(speed) + QStringLiteral("\u00d7");
}

QString playbackText(const Playback &playback)
{
    return QStringLiteral("Replay \u00b7 ") +
           (playback.playing ? speedText(playback.speed) : QStringLiteral("paused"));
}

} // namespace views
