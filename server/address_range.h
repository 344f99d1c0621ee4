// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace server {

// A block of IPv4 addresses written as CIDR, "192.168.1.0/24", or one address, "192.168.1.7".
struct AddressRange {
    // In host byte order, with the bits past the prefix cleared.
    std::uint32_t network = 0;
    int prefixLength = 32;

    // `address` in host byte order.
    bool contains(std::uint32_t address) const;
};

// nullopt unless `text` is a numeric IPv4 address with an optional "/0" to "/32".
std::optional<AddressRange> parseAddressRange(std::string_view text);

} // namespace server
