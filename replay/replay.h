// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game_log/recording.h"
#include "referee/game_keeper.h"
#include "replay/keeper_log.h"

#include <optional>
#include <string>
#include <vector>

namespace replay {

// Where the replay's verdicts (its hits, notes and rounds' ends) and the log's part.
struct Difference {
    game_log::Milliseconds at;
    // The log's line, or the line of the event after which the replay printed its verdict.
    std::uint32_t lineNumber;
    // The verdict, e.g. SHOOTER "N" hit TARGET "M" at X Y.
    std::string verdict;
    // The log printed it and the replay did not; else the other way round.
    bool onlyInLog;
};

// A game recomputed from its server's log: the recorded connections, lines, disconnections and
// new rounds are fed at their recorded times to the field's own GameKeeper, which scores the hits
// again, notes the lines and ends the rounds. While the log loads, the keeper replays all of it
// once, to find its hits, compare what it prints with the log's verdicts and keep a copy of the
// game every few thousand events (every as many as it has had connections, when more), so that
// loading costs as much as the log holds; a seek then replays from the nearest copy before the
// moment sought.
class Replay {
public:
    // Opens the log and reads its start; throws std::system_error when it cannot be read, and
    // std::runtime_error when it is no log of the servers (RecordingReader::readStart).
    explicit Replay(const std::string &path);
    Replay(const Replay &) = delete;
    Replay &operator=(const Replay &) = delete;

    // Reads and replays up to `lines` more lines of the log; false once all of it is loaded.
    bool loadSome(std::size_t lines);
    double loadedShare() const { return reader_.share(); }
    bool isLoaded() const { return reader_.isRead(); }

    const game_log::Recording &recording() const { return reader_.recording(); }
    // The hits that the replay scored, and its other verdicts, as its keeper printed them, so far
    // loaded.
    const std::vector<game_log::Verdict> &hits() const { return hits_; }
    const std::vector<game_log::Verdict> &verdicts() const { return verdicts_; }
    // Once loaded, and when the log records its game: where its verdicts differ from the
    // replay's.
    const std::vector<Difference> &differences() const { return differences_; }

    game_log::Milliseconds startsAt() const { return recording().startsAt; }
    game_log::Milliseconds endsAt() const { return recording().endsAt; }
    game_log::Milliseconds position() const { return position_; }

    // The game at the position, which a window shows: its clock is the position.
    referee::GameKeeper &keeper() { return *shown_; }
    // The game at `at` (kept between the start and the end).
    void seek(game_log::Milliseconds at);
    // On from the position to `at`, or from a copy when that is nearer; back to an earlier `at`
    // by a seek.
    void playTo(game_log::Milliseconds at);

private:
    struct Checkpoint {
        // The first event that the copy has not seen, and the time of the last that it has.
        std::size_t nextEvent;
        game_log::Milliseconds at;
        referee::GameKeeper keeper;
    };

    void loadEvents();
    void compareVerdicts(const std::vector<game_log::Verdict> &logged,
                         const std::vector<game_log::Verdict> &replayed);
    void feed(referee::GameKeeper &keeper, const game_log::Event &event);
    void feedShownUpTo(game_log::Milliseconds at);
    const Checkpoint &checkpointFor(game_log::Milliseconds at) const;
    game_log::Milliseconds within(game_log::Milliseconds at) const;

    game_log::RecordingReader reader_;
    KeeperLog log_;
    server::AssembledLine line_{};
    std::optional<referee::GameKeeper> loading_;
    std::size_t loaded_ = 0;
    // The number of events loaded at which the next copy is kept.
    std::size_t nextCheckpoint_;
    std::vector<Checkpoint> checkpoints_;
    std::vector<game_log::Verdict> hits_;
    std::vector<game_log::Verdict> verdicts_;
    std::vector<Difference> differences_;
    bool compared_ = false;
    std::optional<referee::GameKeeper> shown_;
    std::size_t next_ = 0;
    game_log::Milliseconds position_ = 0;
};

} // namespace replay
