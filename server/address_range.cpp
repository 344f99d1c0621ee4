// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/address_range.h"

#include <arpa/inet.h>
#include <charconv>
#include <string>

namespace server {

namespace {

std::uint32_t maskOf(int prefixLength)
{
    return prefixLength == 0 ? 0 : ~std::uint32_t{0} << (32 - prefixLength);
}

} // namespace

// The comparison is enough because network already has the bits past the prefix cleared; with a
// prefix of 0 the mask is 0, so every address matches.
bool AddressRange::contains(std::uint32_t address) const
{
    return (address & maskOf(prefixLength)) == network;
}

std::optional<AddressRange> parseAddressRange(std::string_view text)
{
    // Without a slash, prefixLength keeps its default of 32 and the range is the one address.
    const std::size_t slash = text.find('/');
    AddressRange range;
    if (slash != std::string_view::npos) {
        const std::string_view length = text.substr(slash + 1);
        const char *end = length.data() + length.size();
        // from_chars stops at the first non-digit, so "/24x" leaves stop short of end and is
        // refused, as is an empty length after a trailing slash.
        const auto [stop, error] = std::from_chars(length.data(), end, range.prefixLength);
        if (length.empty() || error != std::errc() || stop != end || range.prefixLength < 0 ||
            range.prefixLength > 32)
            return std::nullopt;
    }
    in_addr address{};
    // substr(0, npos) is the whole text when there is no slash; the copy gives inet_pton a
    // NUL-terminated string, and only a return of 1 means it parsed.
    if (inet_pton(AF_INET, std::string(text.substr(0, slash)).c_str(), &address) != 1)
        return std::nullopt;
    range.network = ntohl(address.s_addr) & maskOf(range.prefixLength);
    return range;
}

} // namespace server
