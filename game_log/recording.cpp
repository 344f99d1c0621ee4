// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game_log/recording.h"

#include "game_log/quoting.h"

#include <cerrno>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <tuple>

namespace game_log {

namespace {

// Each refill reads this much, so the buffer holds at most about kLongestLine plus one chunk
// before a long line is dropped.
constexpr std::size_t kChunk = 1 << 20;
constexpr std::int64_t kHalfADay = kMillisecondsPerDay / 2;
// A date for the times of a log that names none: only their differences matter.
constexpr LocalDate kSomeDay{1970, 1, 1};
// Of a skipped line, as much as a note shows.
constexpr std::size_t kExcerpt = 60;
// Without timed rounds, the longest step between two lines that is not a jump of the log's time.
constexpr Milliseconds kLongestUntimedStep = 3'600'000;
// After a jump whose time of day says nothing either, as long as a client takes between reports.
constexpr Milliseconds kStepAfterAJump = 1000;

bool isWithinTheYears(LocalDate date)
{
    return date.year >= RecordingReader::kFirstYear && date.year <= RecordingReader::kLastYear;
}

// "2 days", "2 days 3:04:05.006", "0:00:01.500".
std::string durationText(Milliseconds duration)
{
    // Example: 90061006 ms is 1 day and 3661006 ms, which prints as "1 day 1:01:01.006"; exactly
    // 172800000 ms prints "2 days" with no clock part.
    const Milliseconds days = duration / kMillisecondsPerDay;
    const Milliseconds rest = duration % kMillisecondsPerDay;
    char text[64];
    std::snprintf(text, sizeof text, "%d:%02d:%02d.%03d", static_cast<int>(rest / 3'600'000),
                  static_cast<int>(rest / 60'000 % 60), static_cast<int>(rest / 1000 % 60),
                  static_cast<int>(rest % 1000));
    if (days == 0)
        return text;
    return std::to_string(days) + (days == 1 ? " day" : " days") + (rest == 0 ? "" : " ") +
           (rest == 0 ? "" : text);
}

std::string keyOf(const LogLine &line)
{
    // Open connections are keyed by peer and connection number together, in the form PEER#N.
    std::string key(line.peer);
    key += '#';
    key += std::to_string(line.connection);
    return key;
}

} // namespace

void LineNotes::add(std::uint32_t lineNumber, std::string why)
{
    // Once kMostKept notes are kept, only the count grows, so memory stays bounded while count
    // still tells how many lines were noted.
    if (kept.size() < kMostKept)
        kept.push_back({lineNumber, std::move(why)});
    ++count;
}

void keepVerdict(const LogLine &line, Milliseconds at, std::uint32_t lineNumber,
                 std::vector<Verdict> &hits, std::vector<Verdict> &others)
{
    if (isVerdict(line))
        (line.kind == LineKind::Hit ? hits : others)
            .push_back({at, lineNumber, std::string(line.event)});
}

RecordingReader::RecordingReader(const std::string &path)
    : file_(std::fopen(path.c_str(), "rb"), &std::fclose)
    , path_(path)
{
    // A failed fopen reports its errno here.
    if (!file_)
        throw std::system_error(errno, std::generic_category(), "cannot read " + path);
    struct stat status {};
    if (::fstat(fileno(file_.get()), &status) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot read " + path);
    // A directory may still open, so its mode is checked here and reported as EISDIR before any
    // read.
    if (S_ISDIR(status.st_mode))
        throw std::system_error(EISDIR, std::generic_category(), "cannot read " + path);
    // For a pipe or other non-regular file size_ stays 0, and share() then reports 0 until reading
    // ends.
    if (S_ISREG(status.st_mode))
        size_ = static_cast<std::uint64_t>(status.st_size);
}

bool RecordingReader::readSome(std::size_t lines)
{
    const std::uint64_t from = consumed_;
    // The byte limit is checked before each line, so one call can go past kMostBytesAtOnce by up
    // to one line.
    for (std::size_t read = 0; read < lines && !finished_ && consumed_ - from < kMostBytesAtOnce;
         ++read) {
        // Lines are found in place from taken_ on; the buffer is compacted only when no line end
        // is left in it.
        std::size_t end = buffer_.find('\n', taken_);
        while (end == std::string::npos) {
            // Once more than kLongestLine bytes follow taken_ with no line end, the line is noted
            // from its start, and from then on its bytes are dropped as they arrive.
            if (!skippingLongLine_ && buffer_.size() - taken_ > kLongestLine)
                skipLongLine(std::string_view(buffer_).substr(taken_));
            // Of a line too long to take, nothing is kept but its start, already noted.
            const std::size_t dropped = skippingLongLine_ ? buffer_.size() : taken_;
            // consumed_ already counts the bytes up to taken_, because they were added as lines
            // were taken; only the dropped bytes of a long line are new here.
            consumed_ += dropped - std::min(dropped, taken_);
            buffer_.erase(0, dropped);
            taken_ = 0;
            // Returns in the middle of a long line so that a huge line costs no more than
            // kMostBytesAtOnce per call; skippingLongLine_ carries the skip into the next call.
            if (skippingLongLine_ && consumed_ - from >= kMostBytesAtOnce)
                return true;
            const std::size_t had = buffer_.size();
            buffer_.resize(had + kChunk);
            const std::size_t got = std::fread(buffer_.data() + had, 1, kChunk, file_.get());
            buffer_.resize(had + got);
            // An fread that returns nothing, whether at the end of the file or on a read error,
            // finishes the log.
            if (got == 0) {
                // A last line without its line end, such as one cut off, is a line too.
                if (!buffer_.empty())
                    take(buffer_);
                buffer_.clear();
                finish();
                return false;
            }
            // Only the new bytes are searched, because the older ones held no line end.
            end = buffer_.find('\n', had);
        }
        consumed_ += end + 1 - taken_;
        // The line end of a long line only ends the skip; none of its tail is taken.
        if (skippingLongLine_)
            skippingLongLine_ = false;
        else
            take(std::string_view(buffer_).substr(taken_, end - taken_));
        taken_ = end + 1;
    }
    return !finished_;
}

void RecordingReader::skipLongLine(std::string_view start)
{
    // Numbers the long line here, as take() would, because it never reaches take().
    ++lineNumber_;
    skip(lineNumber_, start, "longer than any line that the servers print");
    skippingLongLine_ = true;
}

void RecordingReader::readStart()
{
    // Reads one line at a time until the first event. While no log line has been seen it gives up
    // after kLinesToFindALogIn lines; once one has been seen it goes on to the first event or the
    // end.
    while (recording_.events.empty() && (anyLogLine_ || lineNumber_ < kLinesToFindALogIn) &&
           readSome(1)) {
    }
    if (anyLogLine_)
        return;
    if (lineNumber_ == 0)
        throw std::runtime_error(path_ + " is empty: it is not a log of tank-server or tank-field");
    const std::string lines = lineNumber_ == 1
                                  ? "its one line is not"
                                  : "none of its " + std::string(finished_ ? "" : "first ") +
                                        std::to_string(lineNumber_) + " lines is";
    throw std::runtime_error(path_ + " is not a log of tank-server or tank-field: " + lines +
                             " one of theirs");
}

double RecordingReader::share() const
{
    if (finished_)
        return 1;
    // consumed_ leaves out bytes that are buffered but not yet taken, so the share can lag the
    // file position by up to a chunk.
    return size_ == 0 ? 0 : static_cast<double>(consumed_) / static_cast<double>(size_);
}

void RecordingReader::finish()
{
    // The held line is accepted at the end, because no later line can show that its time is wrong.
    // This happens before finished_ is set, so accept() may still end the game.
    if (holding_)
        acceptHeld();
    finished_ = true;
}

void RecordingReader::skip(std::uint32_t lineNumber, std::string_view text, std::string_view why)
{
    std::string note(why);
    note += ": ";
    // Example: a bad line of 100 bytes is noted as its first 60 bytes, quoted, followed by "...".
    note += quoted(text.substr(0, kExcerpt));
    if (text.size() > kExcerpt)
        note += "...";
    recording_.skipped.add(lineNumber, std::move(note));
}

Milliseconds RecordingReader::timeOf(std::int64_t millisecondOfDay) const
{
    // Lines before any date line use kSomeDay; daysPassed_ adds one whole day for each midnight
    // crossed since the last date line.
    return logTimeAt(date_.value_or(kSomeDay), utcOffsetSeconds_,
                     millisecondOfDay + daysPassed_ * kMillisecondsPerDay)
        .milliseconds;
}

void RecordingReader::take(std::string_view text)
{
    ++lineNumber_;
    // A line can still be over the limit here when its line end arrived in the same chunk that
    // carried it past kLongestLine, or when it is the last line of the file.
    if (text.size() > kLongestLine) {
        skip(lineNumber_, text, "longer than any line that the servers print");
        return;
    }
    // Drops the CR of a CRLF line end.
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    // While a line is held, the new line goes into the other slot, so both lines stay intact for
    // the comparison below; with nothing held, the held_ slot is free to use.
    Candidate &candidate = candidates_[holding_ ? 1 - held_ : held_];
    candidate.text.assign(text);
    candidate.lineNumber = lineNumber_;
    // readLogLine gives a reason when the text is not one of the servers' lines, and that reason
    // becomes the skip note.
    if (const char *why = readLogLine(candidate.text, candidate.line)) {
        skip(lineNumber_, text, why);
        return;
    }
    anyLogLine_ = true;
    // Date lines are never held; takeDate() settles them at once.
    if (candidate.line.kind == LineKind::Date) {
        takeDate(candidate);
        return;
    }
    candidate.shown = timeOf(candidate.line.millisecondOfDay);
    // The line read last, held or taken.
    const Candidate &held = candidates_[held_];
    const std::optional<Milliseconds> before = holding_ ? held.shown : lastShown_;
    const std::int64_t beforeOfDay = holding_ ? held.line.millisecondOfDay : lastOfDay_;
    // On a fall in time, three cases apply. If the new line is still no earlier than the line
    // before the held one, the held line alone jumped and is dropped. If the time of day fell by
    // more than 12 hours, midnight passed. Otherwise the new line is dropped. Example: 09:00:00,
    // then a held 10:00:00, then 09:00:01 skips the 10:00 line; 23:59:00 then 00:01:00 counts as
    // the next day.
    if (before && candidate.shown < *before) {
        if (holding_ && lastShown_ && candidate.shown >= *lastShown_) {
            skip(held.lineNumber, held.text, "its time is later than the lines after it");
            holding_ = false;
        } else if (beforeOfDay - candidate.line.millisecondOfDay > kHalfADay) {
            ++daysPassed_;
            candidate.shown += kMillisecondsPerDay;
        } else {
            skip(lineNumber_, text, "its time is earlier than the line before it");
            return;
        }
    }
    // Checked after any day is added, so a midnight crossing that runs past kLastYear is caught
    // too.
    if (!isWithinTheYears(localDate({candidate.shown, utcOffsetSeconds_}))) {
        skip(lineNumber_, text, "its time is past the years that a replay shows");
        return;
    }
    // The new line confirms the held line's time, so the held line is accepted before the new one
    // takes its place.
    if (holding_)
        acceptHeld();
    // The slot's index comes from its place in candidates_.
    held_ = static_cast<std::size_t>(&candidate - candidates_.data());
    // Once endGame() has set finished_, nothing more is held.
    holding_ = !finished_;
}

void RecordingReader::takeDate(Candidate &candidate)
{
    // The held line was read under the old date, so it is settled before the date changes.
    if (holding_)
        acceptHeld();
    // acceptHeld() can end the game, which finishes reading; the date is then dropped.
    if (finished_)
        return;
    if (!isWithinTheYears(candidate.line.date)) {
        skip(candidate.lineNumber, candidate.text,
             "a date outside the years that a replay shows, " + std::to_string(kFirstYear) +
                 " to " + std::to_string(kLastYear));
        return;
    }
    const Milliseconds shown = logTimeAt(candidate.line.date, candidate.line.utcOffsetSeconds,
                                         candidate.line.millisecondOfDay)
                                   .milliseconds;
    if (lastShown_ && shown < *lastShown_) {
        skip(candidate.lineNumber, candidate.text, "its time is earlier than the line before it");
        return;
    }
    // The lines after it show their times on its date; the first of them says whether the time
    // jumped.
    date_ = candidate.line.date;
    utcOffsetSeconds_ = candidate.line.utcOffsetSeconds;
    // Times of day now count from the new date, so midnights counted under the old date no longer
    // apply.
    daysPassed_ = 0;
    candidate.shown = shown;
    // A date line takes the replay time of the line before it rather than its own, so a late date
    // line adds no gap. Only at the start of the log does it use its own time.
    candidate.at = lastShown_ ? lastAt_ : shown;
    // lastShown_ is not moved here otherwise, so the next ordinary line measures its step from the
    // last ordinary line, and placeInTime() then finds any jump.
    if (!lastShown_) {
        lastShown_ = shown;
        lastOfDay_ = candidate.line.millisecondOfDay;
    }
    accept(candidate);
}

void RecordingReader::acceptHeld()
{
    holding_ = false;
    Candidate &held = candidates_[held_];
    placeInTime(held);
    accept(held);
}

Milliseconds RecordingReader::longestStep() const
{
    // Example: with 30-second rounds, any step over 30000 ms counts as a jump.
    return recording_.roundLength
               ? std::chrono::duration_cast<std::chrono::milliseconds>(*recording_.roundLength)
                     .count()
               : kLongestUntimedStep;
}

void RecordingReader::placeInTime(Candidate &candidate)
{
    if (lastShown_ && candidate.shown - *lastShown_ > longestStep()) {
        const Milliseconds step = candidate.shown - *lastShown_;
        // Adding a day before the modulo keeps a step across midnight positive, e.g. 23:59:50 to
        // 00:00:10 gives 20000.
        const Milliseconds ofDay =
            (candidate.line.millisecondOfDay - lastOfDay_ + kMillisecondsPerDay) %
            kMillisecondsPerDay;
        const Milliseconds taken = ofDay <= longestStep() ? ofDay : kStepAfterAJump;
        jumped_ += step - taken;
        recording_.jumps.add(candidate.lineNumber,
                             "its time is " + durationText(step) +
                                 " after the line before it: the replay goes on " +
                                 durationText(taken) + " after that line");
    }
    candidate.at = candidate.shown - jumped_;
    // lastShown_ stays in the log's own times, so the next step is measured there; only `at` has
    // the jumps taken out.
    lastShown_ = candidate.shown;
    lastOfDay_ = candidate.line.millisecondOfDay;
}

std::optional<std::uint32_t> RecordingReader::openConnection(const LogLine &line) const
{
    const auto found = open_.find(keyOf(line));
    if (found == open_.end())
        return std::nullopt;
    return found->second;
}

void RecordingReader::endGame(std::uint32_t lineNumber, std::string_view why)
{
    recording_.skipped.add(lineNumber, std::string(why));
    // gameEnded_ makes accept() ignore whatever is still held; finished_ stops readSome() and
    // makes share() report 1.
    gameEnded_ = true;
    finished_ = true;
}

void RecordingReader::accept(const Candidate &candidate)
{
    if (gameEnded_)
        return;
    const LogLine &line = candidate.line;
    // Set by a Stopped line: any line accepted after it ends the replay.
    if (stopped_) {
        endGame(candidate.lineNumber,
                "the server stopped before this line: the replay ends there, and shows one game");
        return;
    }
    if (!anyAccepted_) {
        anyAccepted_ = true;
        // startsAt is the first accepted line's time until a Started line sets it.
        recording_.startsAt = candidate.at;
    }
    lastAt_ = candidate.at;
    recording_.endsAt = candidate.at;
    recording_.endsAtLine = candidate.lineNumber;

    // Verdict lines are recorded here, before the switch below passes over them.
    keepVerdict(line, candidate.at, candidate.lineNumber, recording_.hits, recording_.verdicts);
    // Starts as a NewRound event at this line's time; the cases below change its kind as needed.
    Event event{Event::Kind::NewRound};
    event.at = candidate.at;
    event.lineNumber = candidate.lineNumber;
    const auto keepBytes = [&] {
        // All lines' bytes are appended to one shared string, and events hold only offsets into
        // it, which bytesOf() cuts out.
        event.bytesAt = recording_.bytes_.size();
        event.bytesLength = line.bytes.size();
        recording_.bytes_ += line.bytes;
    };
    const auto open = [&] {
        Event opened = event;
        opened.kind = Event::Kind::Opened;
        // Connection numbers are indexes into connections, in opening order; a peer that
        // reconnects under the same key after closing gets a new number.
        opened.connection = static_cast<std::uint32_t>(recording_.connections.size());
        recording_.connections.emplace_back(line.peer);
        open_.emplace(keyOf(line), opened.connection);
        recording_.events.push_back(opened);
        return opened.connection;
    };
    // A connection whose "connected" line was lost counts as connected from its first line on.
    const auto ofOpenConnection = [&] {
        std::optional<std::uint32_t> connection = openConnection(line);
        // A missing open is made up for any line but a disconnect; a disconnect of an unknown
        // connection is only noted and dropped.
        if (!connection && line.kind != LineKind::Disconnected) {
            skip(candidate.lineNumber, candidate.text,
                 "no line before it opens this connection: it counts as opened here");
            connection = open();
        } else if (!connection) {
            skip(candidate.lineNumber, candidate.text, "no line before it opens this connection");
        }
        if (connection)
            event.connection = *connection;
        return connection.has_value();
    };

    switch (line.kind) {
    case LineKind::Started:
        // A second Started line, or a Started line after events have already come, means a second
        // game in the same file.
        if (started_ || !recording_.events.empty()) {
            endGame(candidate.lineNumber,
                    "a second game begins here: the replay ends before it, and shows one game");
            return;
        }
        started_ = true;
        recording_.program = line.program;
        recording_.version = line.version;
        // From here on longestStep() measures jumps against this round length.
        recording_.roundLength = line.roundLength;
        recording_.rejoinGrace = line.rejoinGrace;
        recording_.startsAt = candidate.at;
        return;
    case LineKind::Stopped:
        stopped_ = true;
        return;
    // Verdicts, kept above, which a replay recomputes, and lines that the game does not see.
    case LineKind::Hit:
    case LineKind::Rejoined:
    case LineKind::RoundOver:
    case LineKind::RoundTimeUp:
    case LineKind::Date:
    case LineKind::Listening:
    case LineKind::Page:
    case LineKind::AcceptFailed:
    case LineKind::Refused:
    case LineKind::DroppedLines:
    case LineKind::DroppedEvents:
        return;
    case LineKind::NewRound:
        recording_.events.push_back(event);
        return;
    case LineKind::Connected:
        // A second connect under a key that is already open is noted and ignored.
        if (openConnection(line)) {
            skip(candidate.lineNumber, candidate.text, "its address:port is connected already");
            return;
        }
        open();
        return;
    case LineKind::Line:
    case LineKind::Cut:
        if (ofOpenConnection()) {
            event.kind = Event::Kind::Line;
            event.cut = line.kind == LineKind::Cut;
            keepBytes();
            recording_.events.push_back(event);
        }
        return;
    case LineKind::Partial:
        if (ofOpenConnection()) {
            keepBytes();
            // The bytes wait for the Closed event; a later Partial line of the same connection
            // replaces them.
            unendedBytes_[event.connection] = {event.bytesAt, event.bytesLength};
        }
        return;
    case LineKind::Disconnected:
        if (ofOpenConnection()) {
            event.kind = Event::Kind::Closed;
            if (const auto unended = unendedBytes_.find(event.connection);
                unended != unendedBytes_.end()) {
                // The Closed event carries the connection's last unended bytes, when it has any.
                std::tie(event.bytesAt, event.bytesLength) = unended->second;
                unendedBytes_.erase(unended);
            }
            // The key is freed, so the same PEER#N can open again as a new connection.
            open_.erase(keyOf(line));
            recording_.events.push_back(event);
        }
        return;
    }
}

} // namespace game_log
