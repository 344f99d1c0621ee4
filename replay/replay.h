// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "field/game_keeper.h"
#include "replay/recording.h"
#include "replay/replay_log.h"

#include <optional>
#include <string>
#include <vector>

namespace replay {

// Where the replay's verdicts (its hits, notes and rounds' ends) and the log's part.
struct Difference {
    Milliseconds at;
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
// game every few thousand events; a seek then replays from the nearest copy before the moment
// sought.
class Replay {
public:
    // Opens the log and reads its start; throws std::system_error when it cannot be read.
    explicit Replay(const std::string &path);
    Replay(const Replay &) = delete;
    Replay &operator=(const Replay &) = delete;

    // Reads and replays up to `lines` more lines of the log; false once all of it is loaded.
    bool loadSome(std::size_t lines);
    double loadedShare() const { return reader_.share(); }
    bool isLoaded() const { return reader_.isRead(); }

    const Recording &recording() const { return reader_.recording(); }
    // The hits that the replay scored, and its other verdicts, as its keeper printed them, so far
    // loaded.
    const std::vector<Verdict> &hits() const { return hits_; }
    const std::vector<Verdict> &verdicts() const { return verdicts_; }
    // Once loaded, and when the log records its game: where its verdicts differ from the
    // replay's.
    const std::vector<Difference> &differences() const { return differences_; }

    Milliseconds startsAt() const { return recording().startsAt; }
    Milliseconds endsAt() const { return recording().endsAt; }
    Milliseconds position() const { return position_; }

    // The game at the position, which a window shows: its clock is the position.
    field::GameKeeper &keeper() { return *shown_; }
    // The game at `at` (kept between the start and the end).
    void seek(Milliseconds at);
    // On from the position to `at`, or from a copy when that is nearer; back to an earlier `at`
    // by a seek.
    void playTo(Milliseconds at);

private:
    struct Checkpoint {
        // The first event that the copy has not seen, and the time of the last that it has.
        std::size_t nextEvent;
        Milliseconds at;
        field::GameKeeper keeper;
    };

    void loadEvents();
    void compareVerdicts(const std::vector<Verdict> &logged, const std::vector<Verdict> &replayed);
    void feed(field::GameKeeper &keeper, const Event &event);
    void feedShownUpTo(Milliseconds at);
    const Checkpoint &checkpointFor(Milliseconds at) const;
    Milliseconds within(Milliseconds at) const;

    RecordingReader reader_;
    ReplayLog log_;
    server::AssembledLine line_{};
    std::optional<field::GameKeeper> loading_;
    std::size_t loaded_ = 0;
    std::vector<Checkpoint> checkpoints_;
    std::vector<Verdict> hits_;
    std::vector<Verdict> verdicts_;
    std::vector<Difference> differences_;
    bool compared_ = false;
    std::optional<field::GameKeeper> shown_;
    std::size_t next_ = 0;
    Milliseconds position_ = 0;
};

} // namespace replay
