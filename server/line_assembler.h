// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace server {

// How much of one line is kept, in the characters that its bytes take in the log, so that a
// client sending an endless line cannot make the server's memory grow, nor a line of the log
// longer than this and its time, address and notes: 4096 bytes of printable ASCII, fewer of the
// bytes that the log writes as two characters or four.
inline constexpr std::size_t lineCap = 4096;

// The characters that a byte of a line takes in the log, as game_log::quoted() writes it:
// printable ASCII one, \ and " two (\\, \"), tab and CR two (\t, \r), any other byte four
// (\xNN).
constexpr std::size_t loggedWidth(unsigned char byte)
{
    if (byte == '\\' || byte == '"' || byte == '\t' || byte == '\r')
        return 2;
    return byte >= 0x20 && byte <= 0x7e ? 1 : 4;
}

struct AssembledLine {
    std::string text;
    // The line was longer than the cap: text is its first bytes, as many as the cap holds, and
    // the rest up to the next LF is dropped.
    bool cut;
};

// Turns the bytes of one connection, as they arrive in pieces, into lines ended by LF. A CR right
// before the LF belongs to the line end; any other CR is part of the line.
class LineAssembler {
public:
    explicit LineAssembler(std::size_t cap = lineCap);

    // Called with each line that the bytes end, and with a line that they push over the cap at
    // once; the line is valid for the call only.
    using LineSink = std::function<void(const AssembledLine &line)>;

    // Tells `onLine` of the lines in these bytes, in order, without a copy of each: a flood of
    // short lines costs no allocation per line.
    void feed(std::string_view bytes, const LineSink &onLine);

    // What came after the last line end and is not yet reported; empty when there is none.
    std::string_view unended() const { return pending_; }

private:
    void tell(bool cut, const LineSink &onLine);

    std::size_t cap_;
    // Bytes of a width of at most cap_, plus one CR that may turn out to be part of the line end;
    // and their width.
    std::string pending_;
    std::size_t pendingWidth_ = 0;
    bool droppingRest_ = false;
    // The line being told; its buffer goes back and forth with pending_'s.
    AssembledLine line_{{}, false};
};

} // namespace server
