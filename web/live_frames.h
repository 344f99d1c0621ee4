// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "views/game_views.h"
#include "web/snapshot.h"

#include <QString>
#include <optional>

namespace web {

// The frames of the live page, one per refresh of the game: each built once for every viewer, the
// change as it comes, the full frame only when a viewer needs one.
class LiveFrames {
public:
    // The change since the last frame; empty when nothing that the page shows changed.
    QString next(const views::GameViews &views);
    // The whole of the last frame.
    const QString &full();

private:
    Snapshot last_;
    std::optional<QString> full_;
};

} // namespace web
