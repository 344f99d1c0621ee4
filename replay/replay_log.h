// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "replay/log_line.h"
#include "replay/recording.h"
#include "server/event_log.h"

#include <vector>

namespace replay {

// The log that a replayed keeper prints into: its clock is the replay's, set to each recorded
// event's time before the event is fed, and of what it prints it keeps the verdicts, when asked
// to.
class ReplayLog final : public server::EventLog {
public:
    // The time now() gives from now on, and the log line of the event fed at it.
    void setTime(Milliseconds at, std::uint32_t lineNumber = 0);
    // Where the hits and the other verdicts printed from now on go; nullptr drops them.
    void keepVerdictsIn(std::vector<Verdict> *hits, std::vector<Verdict> *others)
    {
        hits_ = hits;
        others_ = others;
    }

    server::LogTime now() override { return {at_, 0}; }
    void print(server::LogTime at, std::string_view event) override;

private:
    Milliseconds at_ = 0;
    std::uint32_t lineNumber_ = 0;
    std::vector<Verdict> *hits_ = nullptr;
    std::vector<Verdict> *others_ = nullptr;
    LogLine read_;
};

} // namespace replay
