// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// A saved log read back as tank-field --replay reads it, from arbitrary input: each of its lines
// through the reader of one log line, then the whole as a file through the recording's reader and
// the replay, which loads it in steps, recomputes its game, compares the verdicts, seeks and plays
// on, and tells what it found. A file that is no log is refused with an exception, which is
// fine; the sanitizers and a loading that never ends find the faults.
//
// Input: the file's bytes.

#include "game_log/log_line.h"
#include "replay/findings.h"
#include "replay/replay.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The input as a file, which the reader opens by its path: in memory, written afresh each time.
const std::string &fileOf(const std::uint8_t *data, std::size_t size)
{
    static const int fd = ::memfd_create("replay_fuzzer", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    return path;
}

void readEachLine(std::string_view text)
{
    game_log::LogLine line;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (!game_log::readLogLine(text.substr(0, end), line)) {
            [[maybe_unused]] const bool verdict = game_log::isVerdict(line);
            [[maybe_unused]] const bool hit = game_log::isHitEvent(line.event);
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

void replayAll(const std::string &path)
{
    replay::Replay replay(path);
    while (replay.loadSome(64)) {
    }
    [[maybe_unused]] const auto told = replay::findingsTold(replay);
    [[maybe_unused]] const auto summary = replay::hitsSummary(replay);
    const game_log::Milliseconds start = replay.startsAt();
    const game_log::Milliseconds end = replay.endsAt();
    replay.seek(start + (end - start) / 2);
    replay.playTo(end);
    replay.seek(start);
    replay.playTo(start + (end - start) / 3);
    [[maybe_unused]] const auto board =
        replay.keeper().game().scoreboard(replay.keeper().advance());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    readEachLine({reinterpret_cast<const char *>(data), size});
    try {
        replayAll(fileOf(data, size));
    } catch (const std::runtime_error &) {
        // No log of the servers': refused, as it should be.
    }
    return 0;
}
