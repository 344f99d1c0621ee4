// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "replay/findings.h"

#include "game_log/log_line.h"

#include <algorithm>

namespace replay {

namespace {

std::string atLine(std::uint32_t lineNumber, std::string_view text)
{
    return "line " + std::to_string(lineNumber) + ": " + std::string(text);
}

std::string count(std::size_t number, std::string_view what)
{
    return std::to_string(number) + ' ' + std::string(what) + (number == 1 ? "" : "s");
}

} // namespace

std::vector<Finding> findings(const Replay &replay)
{
    std::vector<Finding> found;
    for (const game_log::SkippedLine &skipped : replay.recording().skipped)
        found.push_back({skipped.lineNumber, atLine(skipped.lineNumber, skipped.why)});
    for (const Difference &difference : replay.differences()) {
        const bool hit = game_log::isHitEvent(difference.verdict);
        const char *what = difference.onlyInLog
                               ? (hit ? "the log has a hit that the replay does not score: "
                                      : "the log has a line that the replay does not print: ")
                               : (hit ? "the replay scores a hit that the log does not have: "
                                      : "the replay prints a line that the log does not have: ");
        found.push_back(
            {difference.lineNumber, atLine(difference.lineNumber, what + difference.verdict)});
    }
    std::stable_sort(found.begin(), found.end(), [](const Finding &a, const Finding &b) {
        return a.lineNumber < b.lineNumber;
    });
    return found;
}

std::string hitsSummary(const Replay &replay)
{
    const std::string hits = count(replay.hits().size(), "hit");
    if (!replay.recording().recordsTheGame())
        return hits + "; the log has none to compare them with";
    if (replay.differences().empty())
        return hits + ", as the log has them";
    return hits + "; " + count(replay.differences().size(), "difference") + " from the log's";
}

} // namespace replay
