// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QtGlobal>
#include <map>
#include <memory>
#include <optional>

namespace web {

// Places of which there are at most a number in all and a smaller number for any one address (an
// IPv4 address in host byte order), so that no one machine can take them all. A place is held by
// a Share, and given back when the Share goes, even after the AddressShares.
class AddressShares {
    struct Counts {
        int most;
        int mostPerAddress;
        int taken = 0;
        std::map<quint32, int> byAddress;
    };

public:
    AddressShares(int most, int mostPerAddress);

    class Share {
    public:
        Share(Share &&other) noexcept = default;
        Share &operator=(Share &&other) noexcept;
        ~Share();

    private:
        friend class AddressShares;
        Share(std::shared_ptr<Counts> counts, quint32 address);
        void giveBack() noexcept;

        std::shared_ptr<Counts> counts_;
        quint32 address_;
    };

    bool isFull() const { return counts_->taken >= counts_->most; }
    // A place for `address`; none when every place or the address's share is taken.
    std::optional<Share> take(quint32 address);
    int taken() const { return counts_->taken; }

private:
    std::shared_ptr<Counts> counts_;
};

} // namespace web
