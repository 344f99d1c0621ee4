// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "game_log/log_line.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game_log {

// Times are the game's: milliseconds since 1970-01-01 UTC, as LogTime counts them.
using Milliseconds = std::int64_t;

// What happened on the game server, as its log recorded it: what a replay feeds to a GameKeeper.
struct Event {
    enum class Kind : std::uint8_t { Opened, Line, Closed, NewRound };

    Kind kind;
    // Line: the line was longer than the server keeps, and these are its first bytes.
    bool cut = false;
    // Index into Recording::connections.
    std::uint32_t connection = 0;
    std::uint32_t lineNumber = 0;
    Milliseconds at = 0;
    // Line: the line's bytes; Closed: those after the connection's last line end, if any.
    std::size_t bytesAt = 0;
    std::size_t bytesLength = 0;
};

// A log line that the replay could not take, reported once.
struct SkippedLine {
    std::uint32_t lineNumber;
    // Why, with the start of the line.
    std::string why;
};

// A line that says what the game made of the events before it (isVerdict): a hit, a note on a
// line, a round's result or its end by time.
struct Verdict {
    Milliseconds at;
    std::uint32_t lineNumber;
    // The line without its time, e.g. SHOOTER "N" hit TARGET "M" at X Y.
    std::string text;
};

// Keeps `line` at `at`, when it is a verdict: a hit in `hits`, any other in `others`.
void keepVerdict(const LogLine &line, Milliseconds at, std::uint32_t lineNumber,
                 std::vector<Verdict> &hits, std::vector<Verdict> &others);

// A server's log read back: its connections and what happened on them, the hits that it
// printed, and the lines that are not of the servers' format.
class Recording {
public:
    // From the line that starts the log, when it has one.
    std::string program;
    std::string version;
    std::optional<std::chrono::seconds> roundLength;
    // How long after leaving a player may come back to their place; 0: not at all.
    std::chrono::seconds rejoinGrace{0};
    // The game's start (the started line's time, else the first line's) and the last line's time
    // and number.
    Milliseconds startsAt = 0;
    Milliseconds endsAt = 0;
    std::uint32_t endsAtLine = 0;

    // The address:port of each connection, in the order they opened.
    std::vector<std::string> connections;
    std::vector<Event> events;
    // The verdicts that the log holds: its hits, and the others.
    std::vector<Verdict> hits;
    std::vector<Verdict> verdicts;
    std::vector<SkippedLine> skipped;

    std::string_view bytesOf(const Event &event) const
    {
        return std::string_view(bytes_).substr(event.bytesAt, event.bytesLength);
    }
    // Whether the log holds what its game made of the events, its hits and other verdicts:
    // tank-field wrote it, or it has hit lines; tank-server prints none.
    bool recordsTheGame() const { return program == "tank-field" || !hits.empty(); }

private:
    friend class RecordingReader;

    std::string bytes_;
};

// Reads a log file line by line into a Recording, in steps so that a window can show how far it
// has come. A line is taken at the time it shows, on the date of the last date line before it. A
// line that is not of the servers' format is skipped and noted. So is a line whose time falls
// back, or the line before it when that one alone jumped ahead; but a fall of more than 12 hours
// has passed midnight, for logs without date lines (older servers wrote none) or with a damaged
// one. The replay shows one game: reading ends before a second one in the same file.
class RecordingReader {
public:
    // Throws std::system_error when the file cannot be opened.
    explicit RecordingReader(const std::string &path);

    // Reads up to `lines` more lines; false once the whole log is read.
    bool readSome(std::size_t lines);
    // Reads until the first event, so that what the log's start says is known, or the end.
    void readStart();
    // How much of the file is read, from 0 to 1.
    double share() const;
    bool isRead() const { return finished_; }

    const Recording &recording() const { return recording_; }

private:
    struct Candidate {
        std::string text;
        LogLine line;
        std::uint32_t lineNumber = 0;
        Milliseconds at = 0;
    };

    void take(std::string_view text);
    void finish();
    Milliseconds timeOf(std::int64_t millisecondOfDay) const;
    void takeDate(Candidate &candidate);
    void skip(std::uint32_t lineNumber, std::string_view text, std::string_view why);
    void acceptHeld();
    void accept(const Candidate &candidate);
    std::optional<std::uint32_t> openConnection(const LogLine &line) const;
    void endGame(std::uint32_t lineNumber, std::string_view why);

    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file_;
    std::uint64_t size_ = 0;
    std::uint64_t consumed_ = 0;
    // Read from the file, not yet taken from `taken_` on.
    std::string buffer_;
    std::size_t taken_ = 0;
    bool finished_ = false;
    std::uint32_t lineNumber_ = 0;

    // The line read last, held until the next shows whether its time is right.
    std::array<Candidate, 2> candidates_;
    std::size_t held_ = 0;
    bool holding_ = false;

    std::optional<LocalDate> date_;
    std::int32_t utcOffsetSeconds_ = 0;
    std::int64_t daysPassed_ = 0;
    // Of the last line taken.
    std::optional<Milliseconds> lastAt_;
    std::int64_t lastOfDay_ = 0;
    bool anyAccepted_ = false;
    bool started_ = false;
    bool stopped_ = false;
    bool gameEnded_ = false;

    // "PEER#N" of the open connections.
    std::unordered_map<std::string, std::uint32_t> open_;
    // The bytes after the last line end of a connection that is about to close.
    std::unordered_map<std::uint32_t, std::pair<std::size_t, std::size_t>> unendedBytes_;

    Recording recording_;
};

} // namespace game_log
