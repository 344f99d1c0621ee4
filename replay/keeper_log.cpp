// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "replay/keeper_log.h"

namespace replay {

void KeeperLog::setTime(game_log::Milliseconds at, std::uint32_t lineNumber)
{
    at_ = at;
    lineNumber_ = lineNumber;
}

void KeeperLog::print(game_log::LogTime at, std::string_view event)
{
    if (hits_ && !game_log::readLogEvent(event, read_))
        game_log::keepVerdict(read_, at.milliseconds, lineNumber_, *hits_, *others_);
}

} // namespace replay
