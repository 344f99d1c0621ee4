// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

    // The lines that these bytes end, and a line that they push over the cap, at once.
    std::vector<AssembledLine> feed(std::string_view bytes);

    // What came after the last line end and is not yet reported; empty when there is none.
    std::string_view unended() const { return pending_; }

private:
    std::size_t cap_;
    // At most cap_ bytes, plus one CR that may turn out to be part of the line end.
    std::string pending_;
    bool droppingRest_ = false;
};

} // namespace server
