// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game_log/log_line.h"

#include "game_log/event_text.h"
#include "server/line_assembler.h"

#include <algorithm>
#include <charconv>

namespace game_log {

namespace {

// Only the size of this pattern is used: the 13 characters of a stamp with its trailing space,
// which is where the event starts.
constexpr std::string_view kStampForm = "HH:MM:SS.mmm ";

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Exactly `count` digits at `at`, as a number no greater than `highest`.
bool readDigits(std::string_view text, std::size_t at, std::size_t count, int highest, int &value)
{
    // The bounds check comes before any indexing, so a short text fails instead of reading past
    // its end.
    if (at + count > text.size())
        return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!isDigit(text[i]))
            return false;
        value = value * 10 + (text[i] - '0');
    }
    // Every position must be a digit and leading zeros are allowed, so "07" reads as 7. A value
    // over `highest`, such as a minute of 60, fails.
    return value <= highest;
}

bool readStamp(std::string_view text, std::int64_t &millisecondOfDay)
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int milliseconds = 0;
    // The size test comes first so that the fixed indexes 2 to 12 are in range. For example,
    // "13:05:09.042 x" gives ((13*60+5)*60+9)*1000+42 = 47109042.
    if (text.size() < kStampForm.size() || text[2] != ':' || text[5] != ':' || text[8] != '.' ||
        text[12] != ' ' || !readDigits(text, 0, 2, 23, hours) ||
        !readDigits(text, 3, 2, 59, minutes) || !readDigits(text, 6, 2, 59, seconds) ||
        !readDigits(text, 9, 3, 999, milliseconds))
        return false;
    // The 1000LL makes the product 64-bit. The largest result is 86399999, the last millisecond of
    // a day.
    millisecondOfDay = ((hours * 60 + minutes) * 60 + seconds) * 1000LL + milliseconds;
    return true;
}

// "YYYY-MM-DD +HH:MM" or "-HH:MM:SS", as dateText() writes it.
bool readDate(std::string_view text, LogLine &line)
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    const bool withSeconds = text.size() == 23;
    if ((text.size() != 17 && !withSeconds) || text[4] != '-' || text[7] != '-' ||
        text[10] != ' ' || (text[11] != '+' && text[11] != '-') || text[14] != ':' ||
        !readDigits(text, 0, 4, 9999, year) || !readDigits(text, 5, 2, 12, month) ||
        !readDigits(text, 8, 2, 31, day) || !readDigits(text, 12, 2, 23, hours) ||
        !readDigits(text, 15, 2, 59, minutes) ||
        (withSeconds && (text[17] != ':' || !readDigits(text, 18, 2, 59, seconds))))
        return false;
    // readDigits only bounds month by 12 and day by 31. date.ok() rejects month 0, day 0 and days
    // that a month lacks, such as 2023-02-30.
    const std::chrono::year_month_day date{std::chrono::year{year} / static_cast<unsigned>(month) /
                                           static_cast<unsigned>(day)};
    if (!date.ok())
        return false;
    line.date = {year, month, day};
    // The sign comes from text[11]. For example, "-05:30" gives -(5*3600+30*60) = -19800 seconds.
    const std::int32_t offset = (hours * 60 + minutes) * 60 + seconds;
    line.utcOffsetSeconds = text[11] == '-' ? -offset : offset;
    return true;
}

// The whole text must be consumed, and a leading '0' is refused, so "0" and "05" both fail.
// isRoundResult accepts "0" itself before calling this.
bool readNumber(std::string_view text, std::int64_t &value)
{
    const char *end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && text[0] != '0' && error == std::errc() && stop == end;
}

// "PROGRAM VERSION started" and, from tank-field, how its rounds end.
bool readStarted(std::string_view text, LogLine &line)
{
    // Each program name must be followed by a space, so "tank-fieldx" matches neither.
    for (const std::string_view program : {"tank-server", "tank-field"}) {
        if (!text.starts_with(program) || text.size() <= program.size() ||
            text[program.size()] != ' ')
            continue;
        // The search starts after the name's space. Finding " started" right there means an empty
        // version. Once a name has matched, a bad line returns false instead of trying the other
        // name.
        const std::size_t started = text.find(" started", program.size() + 1);
        if (started == std::string_view::npos || started == program.size() + 1)
            return false;
        line.program = program;
        line.version = text.substr(program.size() + 1, started - program.size() - 1);
        line.roundLength.reset();
        line.rejoinGrace = std::chrono::seconds(0);
        // The 8 is the length of " started". What follows holds the rounds part, then the rejoin
        // part, in the order tankFieldStartedText writes them.
        std::string_view rounds = text.substr(started + 8);
        constexpr std::string_view rejoin = ", rejoin within ";
        std::int64_t seconds = 0;
        // The rejoin part is read and cut off first, so only the rounds part is left. For example,
        // ", rounds of 120 s, rejoin within 30 s" yields a grace of 30, then a round length of
        // 120.
        if (const std::size_t at = rounds.find(rejoin); at != std::string_view::npos) {
            const std::string_view grace = rounds.substr(at + rejoin.size());
            // readNumber refuses "0", so an explicit grace of 0 fails; the writer leaves the part
            // out for 0 instead.
            if (!grace.ends_with(" s") || !readNumber(grace.substr(0, grace.size() - 2), seconds))
                return false;
            line.rejoinGrace = std::chrono::seconds(seconds);
            rounds = rounds.substr(0, at);
        }
        constexpr std::string_view timed = ", rounds of ";
        // An empty rest is a tank-server line or a tank-field line with no rounds part. Either way
        // the round length stays empty.
        if (rounds.empty() || rounds == ", untimed rounds")
            return true;
        // The round length must lie between 1 and kLongestRound, which is 86400 seconds.
        if (!rounds.starts_with(timed) || !rounds.ends_with(" s") ||
            !readNumber(rounds.substr(timed.size(), rounds.size() - timed.size() - 2), seconds) ||
            seconds < 1 || seconds > kLongestRound.count())
            return false;
        line.roundLength = std::chrono::seconds(seconds);
        return true;
    }
    return false;
}

// ADDRESS without its port.
bool isAddress(std::string_view text)
{
    // Only digits and dots are allowed, so an address with a port fails. This tells an address's
    // refused-more line from a peer's line.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c) || c == '.'; });
}

// "refused N more connections: REASON", of an address.
bool isRefusedMore(std::string_view what)
{
    // For example, "refused 3 more connections: too many" reads a count of 3 and then needs the
    // plural. "refused 1 more connections: ..." fails.
    constexpr std::string_view refused = "refused ";
    if (!what.starts_with(refused))
        return false;
    what.remove_prefix(refused.size());
    const std::size_t space = what.find(' ');
    std::int64_t count = 0;
    if (space == std::string_view::npos || !readNumber(what.substr(0, space), count))
        return false;
    what.remove_prefix(space);
    // After the prefix is removed, `what` starts at the space before "more".
    return what.starts_with(count == 1 ? " more connection: " : " more connections: ");
}

bool isPeer(std::string_view text)
{
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != colon && !isDigit(text[i]) && text[i] != '.')
            return false;
    return true;
}

// As oneDecimal() writes a place: "-12.5", "0.0".
bool isDecimal(std::string_view text)
{
    // One optional minus sign, at least one digit, a point and exactly one digit. So "-12.5" and
    // "0.0" pass, while "12.", ".5" and "12.50" fail.
    if (text.starts_with('-'))
        text.remove_prefix(1);
    const std::size_t point = text.find('.');
    return point != std::string_view::npos && point > 0 && point + 2 == text.size() &&
           std::all_of(text.begin(), text.begin() + point, isDigit) && isDigit(text.back());
}

// Only lowercase hex letters are accepted, so "\x4f" gives 79 and "\x4F" fails.
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The bytes of a quoted text at the start of `text`, as quoted() writes them; `rest`
// is what follows the closing quote.
bool unquote(std::string_view text, std::string &bytes, std::string_view &rest)
{
    // `bytes` is cleared first, so on failure it holds only what was read before the bad byte.
    bytes.clear();
    if (text.empty() || text[0] != '"')
        return false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            rest = text.substr(i + 1);
            return true;
        }
        if (c != '\\') {
            // Unescaped bytes must be printable ASCII; any other byte only counts when written as
            // an escape.
            if (c < 0x20 || c > 0x7e)
                return false;
            bytes += c;
            continue;
        }
        // A backslash as the last character cannot start an escape.
        if (++i == text.size())
            return false;
        switch (text[i]) {
        case '\\':
        case '"':
            bytes += text[i];
            break;
        case 't':
            bytes += '\t';
            break;
        case 'r':
            bytes += '\r';
            break;
        case 'x': {
            // Both hex digits must exist and at least one more character must follow them for the
            // closing quote, hence i + 2 < size.
            const int high = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0)
                return false;
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    // The text ended with no closing quote.
    return false;
}

bool isPrintable(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

// Takes " #N" off the end: the connection's number among those open from its address:port.
unsigned takeConnectionNumber(std::string_view &what)
{
    // The last " #" is used. Only numbers from 2 to 65535 count. Otherwise `what` is left as it is
    // and 1 is returned, so "disconnected #3" gives 3 and "disconnected", while "disconnected #1"
    // is left whole.
    const std::size_t hash = what.rfind(" #");
    std::int64_t number = 0;
    if (hash == std::string_view::npos || !readNumber(what.substr(hash + 2), number) ||
        number < 2 || number > 65535)
        return 1;
    what = what.substr(0, hash);
    return static_cast<unsigned>(number);
}

// Nothing, or notes such as " (not a report)" after a quoted line.
bool isNotes(std::string_view rest)
{
    return rest.empty() || (rest.starts_with(" (") && rest.ends_with(')'));
}

// "nobody played", or each player's quoted number and points: "N" POINTS, "M" POINTS, ...
bool isRoundResult(std::string_view players)
{
    // Each player is a quoted number, a space and points, with ", " between players. For example,
    // "\"1\" 5, \"2\" 0" reads 5, moves on to "\"2\" 0", accepts "0" explicitly, finds no comma
    // and returns true.
    if (players == "nobody played")
        return true;
    std::string number;
    for (;;) {
        std::string_view rest;
        if (!unquote(players, number, rest) || !rest.starts_with(' '))
            return false;
        const std::size_t comma = rest.find(", ");
        std::int64_t points = 0;
        const std::string_view digits =
            rest.substr(1, comma == std::string_view::npos ? std::string_view::npos : comma - 1);
        if (digits != "0" && !readNumber(digits, points))
            return false;
        if (comma == std::string_view::npos)
            return true;
        players = rest.substr(comma + 2);
    }
}

const char *readConnectionEvent(std::string_view event, LogLine &line)
{
    // The address check comes first because a refused-more line names an address without a port,
    // which isPeer would reject.
    const std::size_t space = event.find(' ');
    if (space != std::string_view::npos && isAddress(event.substr(0, space)) &&
        isRefusedMore(event.substr(space + 1))) {
        line.kind = LineKind::Refused;
        return nullptr;
    }
    if (space == std::string_view::npos || !isPeer(event.substr(0, space)))
        return "not an event of the servers' log";
    line.peer = event.substr(0, space);
    std::string_view what = event.substr(space + 1);
    // A rejoined line and a hit line both have a quoted number after the peer, so the " rejoined:
    // " text right after the quote is what sets them apart.
    if (std::string_view rest; unquote(what, line.bytes, rest) && rest.starts_with(" rejoined: ")) {
        line.kind = LineKind::Rejoined;
        return nullptr;
    }
    // isHitEvent is given the whole event, peer included.
    if (isHitEvent(event)) {
        line.kind = LineKind::Hit;
        return nullptr;
    }
    // Refusals are matched before the connection number is taken, so they keep connection 1.
    if (what.starts_with("refused: ")) {
        line.kind = LineKind::Refused;
        return nullptr;
    }
    // The " #N" suffix is removed before matching, so "connected #2" compares as "connected" with
    // connection 2.
    line.connection = takeConnectionNumber(what);
    if (what.starts_with("dropped ") && what.ends_with(", over its budget")) {
        line.kind = LineKind::DroppedLines;
        return nullptr;
    }
    if (what == "connected") {
        line.kind = LineKind::Connected;
        return nullptr;
    }
    if (what == "disconnected" || what.starts_with("disconnected: ")) {
        line.kind = LineKind::Disconnected;
        return nullptr;
    }
    struct Quoted {
        std::string_view word;
        LineKind kind;
    };
    // Each quoted kind is a leading word followed by the quoted bytes and optional notes.
    for (const Quoted quoted : {Quoted{"line ", LineKind::Line}, Quoted{"cut ", LineKind::Cut},
                                Quoted{"partial ", LineKind::Partial}}) {
        if (!what.starts_with(quoted.word))
            continue;
        std::string_view rest;
        if (!unquote(what.substr(quoted.word.size()), line.bytes, rest) || !isNotes(rest))
            return "a quoted text that is cut or not as the servers write it";
        // The most that a server keeps of a line, and a CR that may come before its LF.
        if (line.bytes.size() > server::lineCap + 1)
            return "a quoted text longer than the servers keep";
        line.kind = quoted.kind;
        // The note views the event text, such as " (implausible)", and is empty for a line without
        // notes.
        line.note = rest;
        return nullptr;
    }
    return "not an event of the servers' log";
}

} // namespace

bool isHitEvent(std::string_view event)
{
    // PEER "N" hit PEER "M" at X Y, each peer followed by a quoted number.
    std::string number;
    for (const std::string_view after : {std::string_view(" hit "), std::string_view(" at ")}) {
        const std::size_t space = event.find(' ');
        std::string_view rest;
        if (space == std::string_view::npos || !isPeer(event.substr(0, space)) ||
            !unquote(event.substr(space + 1), number, rest) || !rest.starts_with(after))
            return false;
        event = rest.substr(after.size());
    }
    const std::size_t space = event.find(' ');
    // What remains must be two decimals split at the first space.
    return space != std::string_view::npos && isDecimal(event.substr(0, space)) &&
           isDecimal(event.substr(space + 1));
}

bool isVerdict(const LogLine &line)
{
    // Hits, rejoins, round results and time-ups are always verdicts. A line or cut one is a
    // verdict only when the game added a note to it.
    switch (line.kind) {
    case LineKind::Hit:
    case LineKind::Rejoined:
    case LineKind::RoundOver:
    case LineKind::RoundTimeUp:
        return true;
    case LineKind::Line:
    case LineKind::Cut:
        return !line.note.empty();
    default:
        return false;
    }
}

const char *readLogLine(std::string_view text, LogLine &line)
{
    // The stamp is checked first, and the event is read from just after its 13 characters.
    if (!readStamp(text, line.millisecondOfDay))
        return "no time of day (HH:MM:SS.mmm) at its start";
    return readLogEvent(text.substr(kStampForm.size()), line);
}

const char *readLogEvent(std::string_view event, LogLine &line)
{
    // The connection fields are reset on each call, so a LogLine reused across lines does not keep
    // the previous line's peer, number or note.
    line.event = event;
    line.connection = 1;
    line.peer = {};
    line.note = {};
    // The servers quote every byte that came from the network, and their own texts are ASCII.
    if (!isPrintable(event))
        return "a byte that the servers never print";
    if (event.starts_with("date ")) {
        line.kind = LineKind::Date;
        return readDate(event.substr(5), line) ? nullptr : "a date that is not one";
    }
    if (event.starts_with("tank-")) {
        line.kind = LineKind::Started;
        return readStarted(event, line) ? nullptr : "not an event of the servers' log";
    }
    if (event.starts_with("listening on ") || event.starts_with("join at ") ||
        event.starts_with("only this machine can join, at ")) {
        line.kind = LineKind::Listening;
        return nullptr;
    }
    // Whatever the addresses or the reason that they name.
    if (event.starts_with(watchingText({})) || event.starts_with(pageNotServedText({}))) {
        line.kind = LineKind::Page;
        return nullptr;
    }
    if (event.starts_with("stopped by ")) {
        line.kind = LineKind::Stopped;
        return nullptr;
    }
    if (event.starts_with("accept failed: ")) {
        line.kind = LineKind::AcceptFailed;
        return nullptr;
    }
    constexpr std::string_view roundOver = "round over: ";
    if (event.starts_with(roundOver)) {
        line.kind = LineKind::RoundOver;
        return isRoundResult(event.substr(roundOver.size())) ? nullptr
                                                             : "a round's result that is not one";
    }
    if (event.starts_with("log dropped ")) {
        line.kind = LineKind::DroppedEvents;
        return nullptr;
    }
    // Peers begin with a digit: only the round's lines begin so.
    if (event.starts_with('n')) {
        // Only an exact match counts; any other text starting with 'n' is refused.
        const bool byButton = event == newRoundText();
        if (!byButton && event != roundTimeUpText())
            return "not an event of the servers' log";
        line.kind = byButton ? LineKind::NewRound : LineKind::RoundTimeUp;
        return nullptr;
    }
    // Anything left must be a connection's or an address's event.
    return readConnectionEvent(event, line);
}

} // namespace game_log
