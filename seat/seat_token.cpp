// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "seat/seat_token.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <sys/random.h>
#include <system_error>

namespace seat {

std::string newSeatToken()
{
    std::array<std::uint8_t, 16> bits{};
    std::size_t filled = 0;
    // getrandom may fill fewer bytes than asked, so the loop asks again for the rest; EINTR
    // retries and any other error throws.
    while (filled < bits.size()) {
        const ssize_t got = ::getrandom(bits.data() + filled, bits.size() - filled, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw std::system_error(errno, std::generic_category(), "no random bits for a seat");
        filled += std::size_t(got);
    }
    constexpr char kDigits[] = "0123456789abcdef";
    std::string token;
    // Each byte gives two digits, high half first: 0x3a gives "3a", so 16 bytes make 32
    // characters.
    for (const std::uint8_t byte : bits) {
        token += kDigits[byte >> 4];
        token += kDigits[byte & 0xf];
    }
    return token;
}

} // namespace seat
