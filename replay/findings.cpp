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

// A count of 1 stays singular; 0 and 2 add "s": "1 hit", "0 hits", "2 hits".
std::string count(std::size_t number, std::string_view what)
{
    return std::to_string(number) + ' ' + std::string(what) + (number == 1 ? "" : "s");
}

// A verdict of exactly kVerdictShown characters is kept whole; a longer one is cut there and "..."
// is appended.
std::string shown(std::string_view verdict)
{
    if (verdict.size() <= kVerdictShown)
        return std::string(verdict);
    return std::string(verdict.substr(0, kVerdictShown)) + "...";
}

} // namespace

std::vector<Finding> findings(const Replay &replay)
{
    std::vector<Finding> found;
    // Only the kept notes become findings, so this list can be shorter than findingCount().
    for (const game_log::LineNotes *notes :
         {&replay.recording().skipped, &replay.recording().jumps})
        for (const game_log::LineNote &note : notes->kept)
            found.push_back({note.lineNumber, atLine(note.lineNumber, note.why)});
    for (const Difference &difference : replay.differences()) {
        const bool hit = game_log::isHitEvent(difference.verdict);
        // The text depends on which side has the line and on whether it is a hit, giving four
        // possible messages.
        const char *what = difference.onlyInLog
                               ? (hit ? "the log has a hit that the replay does not score: "
                                      : "the log has a line that the replay does not print: ")
                               : (hit ? "the replay scores a hit that the log does not have: "
                                      : "the replay prints a line that the log does not have: ");
        found.push_back({difference.lineNumber,
                         atLine(difference.lineNumber, what + shown(difference.verdict))});
    }
    // The sort is stable, so findings on the same line keep their order: skipped lines, then
    // jumps, then differences.
    std::stable_sort(found.begin(), found.end(), [](const Finding &a, const Finding &b) {
        return a.lineNumber < b.lineNumber;
    });
    return found;
}

std::size_t findingCount(const Replay &replay)
{
    // The notes' counts include notes that were not kept, so this total can exceed
    // findings().size().
    return replay.recording().skipped.count + replay.recording().jumps.count +
           replay.differences().size();
}

std::vector<std::string> findingsTold(const Replay &replay)
{
    const std::vector<Finding> found = findings(replay);
    std::vector<std::string> told;
    // At most kFindingsTold findings are listed, and the rest are counted against the full total.
    // For example, a total of 25 with 10 listed adds "and 15 more".
    for (std::size_t i = 0; i < std::min(kFindingsTold, found.size()); ++i)
        told.push_back(found[i].text);
    if (const std::size_t all = findingCount(replay); all > told.size())
        told.push_back("and " + std::to_string(all - told.size()) + " more");
    return told;
}

std::string hitsSummary(const Replay &replay)
{
    const std::string hits = count(replay.hits().size(), "hit");
    // Without a recorded game there is nothing to compare with, so only the hit count is given.
    if (!replay.recording().recordsTheGame())
        return hits + "; the log has none to compare them with";
    if (replay.differences().empty())
        return hits + ", as the log has them";
    // For example: "7 hits; 2 differences from the log's".
    return hits + "; " + count(replay.differences().size(), "difference") + " from the log's";
}

} // namespace replay
