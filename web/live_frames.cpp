// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "web/live_frames.h"

#include "web/frame_json.h"

namespace web {

QString LiveFrames::next(const views::GameViews &views)
{
    Snapshot snapshot = snapshotOf(views);
    QString change = changeFrame(last_, snapshot);
    // Only a changed frame becomes the last; an empty change keeps both the snapshot and the built
    // full frame.
    if (!change.isEmpty()) {
        last_ = std::move(snapshot);
        full_.reset();
    }
    return change;
}

const QString &LiveFrames::full()
{
    // Built at most once between changes, then shared by every viewer.
    if (!full_)
        full_ = fullFrame(last_);
    return *full_;
}

} // namespace web
