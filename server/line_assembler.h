// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace server {

// The most bytes of one line that are kept, so that a client sending an endless line cannot make
// the server's memory grow.
inline constexpr std::size_t lineCap = 4096;

struct AssembledLine {
    std::string text;
    // The line was longer than the cap: text is its first bytes, and the rest up to the next LF
    // is dropped.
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
    // At most cap_ bytes, plus one CR that may turn out to be part of the line end.
    std::string pending_;
    bool droppingRest_ = false;
    // The line being told; its buffer goes back and forth with pending_'s.
    AssembledLine line_{{}, false};
};

} // namespace server
