// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game_log/event_log.h"
#include "game_log/log_line.h"
#include "game_log/recording.h"

#include <vector>

namespace replay {

// The log that a replayed keeper prints into: its clock is the replay's, set to each recorded
// event's time before the event is fed, and of what it prints it keeps the verdicts, when asked
// to.
class KeeperLog final : public game_log::EventLog {
public:
    // The time now() gives from now on, and the log line of the event fed at it.
    void setTime(game_log::Milliseconds at, std::uint32_t lineNumber = 0);
    // Where the hits and the other verdicts printed from now on go; nullptr drops them.
    void keepVerdictsIn(std::vector<game_log::Verdict> *hits,
                        std::vector<game_log::Verdict> *others)
    {
        hits_ = hits;
        others_ = others;
    }

    game_log::LogTime now() override { return {at_, 0}; }
    void print(game_log::LogTime at, std::string_view event) override;

private:
    game_log::Milliseconds at_ = 0;
    std::uint32_t lineNumber_ = 0;
    std::vector<game_log::Verdict> *hits_ = nullptr;
    std::vector<game_log::Verdict> *others_ = nullptr;
    game_log::LogLine read_;
};

} // namespace replay
