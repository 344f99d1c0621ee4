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

// A log line that reading names once: one that the replay could not take, or one where the log's
// time jumps.
struct LineNote {
    std::uint32_t lineNumber;
    // What it is, with the start of the line where that helps.
    std::string why;
};

// Notes on lines, in the order of the lines: the first kMostKept, and how many in all, so that a
// file of nothing but damage costs no more than its notes can show.
struct LineNotes {
    static constexpr std::size_t kMostKept = 1000;

    std::vector<LineNote> kept;
    std::size_t count = 0;

    void add(std::uint32_t lineNumber, std::string why);
    bool empty() const { return count == 0; }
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
    // The lines skipped, and the lines at which the log's time jumps ahead.
    LineNotes skipped;
    LineNotes jumps;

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
// line that is not of the servers' format is skipped and noted, and so is a line longer than any
// that they print, which costs no more memory than that. So is a line whose time falls back, or
// the line before it when that one alone jumped ahead; but a fall of more than 12 hours has
// passed midnight, for logs without date lines (older servers wrote none) or with a damaged one.
// A date outside the years that the game's clock holds is skipped too.
//
// Where the time goes on from a line that jumped ahead, by more than a round (an hour when rounds
// are untimed), the jump is noted and taken out of the times from there on: the line comes as
// long after the one before it as its time of day says, when that is no more than a round, else a
// second after it, as a client's next report would. So a date line that comes late, or a clock
// set ahead, costs the replay no more than the lines that the log holds, however far the times are
// apart, and a long pause while nobody played is shortened to a second. The replay shows one
// game: reading ends before a second one in the same file.
class RecordingReader {
public:
    // The years whose times the game's clock holds (nanoseconds from 1970 in 64 bits, some 292
    // years either way), with room to spare: a date line outside them is skipped.
    static constexpr int kFirstYear = 1900;
    static constexpr int kLastYear = 2199;
    // A log line is never longer: the longest that the servers print, a round's result of a few
    // hundred players, is far shorter.
    static constexpr std::size_t kLongestLine = 1 << 20;
    // What readSome() reads at most in one call, a few milliseconds' work.
    static constexpr std::uint64_t kMostBytesAtOnce = 16 << 20;
    // A log holds one of the servers' lines among its first lines, or it is no log of theirs.
    static constexpr std::uint32_t kLinesToFindALogIn = 1000;

    // Throws std::system_error when the file cannot be opened or is a directory.
    explicit RecordingReader(const std::string &path);

    // Reads up to `lines` more lines, and no more once it has read kMostBytesAtOnce in this call,
    // so that a step of a few thousand lines is short however long they are; false once the
    // whole log is read.
    bool readSome(std::size_t lines);
    // Reads until the first event, so that what the log's start says is known, or the end. Throws
    // std::runtime_error, saying so, when the file is no log of the servers: none of its first
    // kLinesToFindALogIn lines is one of theirs (an empty file has none).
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
        // The time that the line shows, on the date of the date line before it.
        Milliseconds shown = 0;
        // The time that the replay takes it at: `shown` less the jumps before it.
        Milliseconds at = 0;
    };

    // Where a line that is longer than kLongestLine began, until its end.
    void skipLongLine(std::string_view start);
    void take(std::string_view text);
    void finish();
    Milliseconds timeOf(std::int64_t millisecondOfDay) const;
    void takeDate(Candidate &candidate);
    void skip(std::uint32_t lineNumber, std::string_view text, std::string_view why);
    void acceptHeld();
    // Sets the candidate's `at`: its shown time, less the jumps of the log's time up to it.
    void placeInTime(Candidate &candidate);
    // The longest step between two lines that is not a jump.
    Milliseconds longestStep() const;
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
    bool skippingLongLine_ = false;
    std::uint32_t lineNumber_ = 0;
    bool anyLogLine_ = false;
    std::string path_;

    // The line read last, held until the next shows whether its time is right.
    std::array<Candidate, 2> candidates_;
    std::size_t held_ = 0;
    bool holding_ = false;

    std::optional<LocalDate> date_;
    std::int32_t utcOffsetSeconds_ = 0;
    std::int64_t daysPassed_ = 0;
    // Of the last line taken but a date line: the time it shows, its time of day, and the time
    // that the replay takes it at.
    std::optional<Milliseconds> lastShown_;
    std::int64_t lastOfDay_ = 0;
    Milliseconds lastAt_ = 0;
    // The jumps of the log's time so far, taken out of the times of the lines after them.
    Milliseconds jumped_ = 0;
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
