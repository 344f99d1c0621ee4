// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "replay/replay_log.h"

namespace replay {

void ReplayLog::setTime(Milliseconds at, std::uint32_t lineNumber)
{
    at_ = at;
    lineNumber_ = lineNumber;
}

void ReplayLog::print(server::LogTime at, std::string_view event)
{
    if (hits_ && !readLogEvent(event, read_))
        keepVerdict(read_, at.milliseconds, lineNumber_, *hits_, *others_);
}

} // namespace replay
