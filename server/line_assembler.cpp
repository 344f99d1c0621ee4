// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/line_assembler.h"
namespace server {

// The cap counts logged characters, not bytes.
LineAssembler::LineAssembler(std::size_t cap)
    : cap_(cap)
{
}

namespace {

// For example, a"b measures 1 + 2 + 1 = 4.
std::size_t widthOf(std::string_view bytes)
{
    std::size_t width = 0;
    for (const char c : bytes)
        width += loggedWidth(static_cast<unsigned char>(c));
    return width;
}

// How many of the first bytes fit in `room`.
std::size_t fitting(std::string_view bytes, std::size_t room)
{
    // Stops before the first byte that would push the width past room: with room 3, "ab\t" gives
    // widths 1, 2 and 4, so the count is 2.
    std::size_t count = 0;
    for (std::size_t width = 0; count < bytes.size(); ++count) {
        width += loggedWidth(static_cast<unsigned char>(bytes[count]));
        if (width > room)
            break;
    }
    return count;
}

} // namespace

void LineAssembler::feed(std::string_view bytes, const LineSink &onLine)
{
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        const bool ended = lf != std::string_view::npos;
        const std::string_view part = bytes.substr(0, lf);
        // Consumes the LF as well, so the next pass starts after it.
        bytes.remove_prefix(ended ? lf + 1 : bytes.size());

        // After a cut, bytes are thrown away up to the next LF, and that LF ends the dropping.
        if (droppingRest_) {
            droppingRest_ = !ended;
            continue;
        }

        const std::size_t width = pendingWidth_ + widthOf(part);
        // A last CR past the cap still fits: the LF after it may make it a line end.
        const char last = part.empty() ? (pending_.empty() ? '\0' : pending_.back()) : part.back();
        // With a cap of 4096, a width of 4097 that ends in a CR is not too long, since 4097 - 2 <=
        // 4096.
        const bool tooLong = width > cap_ && (last != '\r' || width - loggedWidth('\r') > cap_);
        if (tooLong) {
            // The pending width can exceed the cap only through a CR held past it. That CR is now
            // no line end, so it is dropped, which also keeps cap_ - pendingWidth_ from wrapping.
            if (pendingWidth_ > cap_) {
                pending_.pop_back();
                pendingWidth_ -= loggedWidth('\r');
            }
            pending_.append(part.substr(0, fitting(part, cap_ - pendingWidth_)));
            tell(true, onLine);
            // When this piece already ended at an LF, nothing is dropped after the cut.
            droppingRest_ = !ended;
            continue;
        }

        pending_.append(part);
        pendingWidth_ = width;
        if (ended) {
            // Only a CR right before the LF is removed; a CR anywhere else stays in the text.
            if (!pending_.empty() && pending_.back() == '\r')
                pending_.pop_back();
            tell(false, onLine);
        }
    }
}

void LineAssembler::tell(bool cut, const LineSink &onLine)
{
    // The swap hands pending_'s bytes to line_ and gives pending_ the old line buffer, so both
    // capacities are reused across lines.
    line_.text.swap(pending_);
    line_.cut = cut;
    pending_.clear();
    pendingWidth_ = 0;
    onLine(line_);
}

} // namespace server
