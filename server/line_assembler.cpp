// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/line_assembler.h"

#include <algorithm>
#include <utility>

namespace server {

LineAssembler::LineAssembler(std::size_t cap)
    : cap_(cap)
{
}

void LineAssembler::feed(std::string_view bytes, const LineSink &onLine)
{
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        const bool ended = lf != std::string_view::npos;
        const std::string_view part = bytes.substr(0, lf);
        bytes.remove_prefix(ended ? lf + 1 : bytes.size());

        if (droppingRest_) {
            droppingRest_ = !ended;
            continue;
        }

        const std::size_t length = pending_.size() + part.size();
        // One byte past the cap still fits if it is a CR: the LF after it may make it a line end.
        const bool tooLong =
            length > cap_ + 1 ||
            (length == cap_ + 1 && (part.empty() ? pending_.back() : part.back()) != '\r');
        if (tooLong) {
            pending_.append(part.substr(0, cap_ - std::min(cap_, pending_.size())));
            pending_.resize(cap_);
            tell(true, onLine);
            droppingRest_ = !ended;
            continue;
        }

        pending_.append(part);
        if (ended) {
            if (!pending_.empty() && pending_.back() == '\r')
                pending_.pop_back();
            tell(false, onLine);
        }
    }
}

void LineAssembler::tell(bool cut, const LineSink &onLine)
{
    line_.text.swap(pending_);
    line_.cut = cut;
    pending_.clear();
    onLine(line_);
}

} // namespace server
