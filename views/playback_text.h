// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QString>

namespace views {

// How a replay plays: its controls' state, which the views tell as well.
struct Playback {
    bool playing = false;
    double speed = 1;

    bool operator==(const Playback &) const = default;
};

// A replay's speed as its controls show it: "0.25×", "2×".
QString speedText(double speed);

// "Replay · paused", "Replay · 2×".
QString playbackText(const Playback &playback);

} // namespace views
