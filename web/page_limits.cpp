// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "web/page_limits.h"

#include <algorithm>

namespace web {

namespace {

// Connections that load the page: each answers one request and ends, within seconds. A browser
// opens up to six at once for one page; a LAN rarely loads more than a few pages at a time.
constexpr int kLoadingConnections = 32;
constexpr int kLoadingPerAddress = 8;

} // namespace

PageLimits::PageLimits(int mostViewers)
    : viewers(mostViewers)
    , viewersPerAddress(std::max(1, mostViewers / 8))
    , connections(mostViewers + kLoadingConnections)
    , connectionsPerAddress(viewersPerAddress + kLoadingPerAddress)
{
}

} // namespace web
