// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "web/address_shares.h"

#include <utility>

namespace web {

// The counts live in a shared_ptr held by every Share as well. A Share that outlives this object
// still updates counts that exist.
AddressShares::AddressShares(int most, int mostPerAddress)
    : counts_(std::make_shared<Counts>(Counts{most, mostPerAddress, 0, {}}))
{
}

std::optional<AddressShares::Share> AddressShares::take(quint32 address)
{
    if (isFull())
        return std::nullopt;
    // operator[] creates a zero entry for an address seen for the first time.
    int &ofAddress = counts_->byAddress[address];
    if (ofAddress >= counts_->mostPerAddress)
        return std::nullopt;
    // Both counts rise together here, and giveBack lowers both.
    ++ofAddress;
    ++counts_->taken;
    return Share(counts_, address);
}

AddressShares::Share::Share(std::shared_ptr<Counts> counts, quint32 address)
    : counts_(std::move(counts))
    , address_(address)
{
}

// This Share's own place is given back before it takes the other's. The moved-from other is left
// with a null counts_, so its destructor gives nothing back.
AddressShares::Share &AddressShares::Share::operator=(Share &&other) noexcept
{
    if (this != &other) {
        giveBack();
        counts_ = std::move(other.counts_);
        address_ = other.address_;
    }
    return *this;
}

AddressShares::Share::~Share()
{
    giveBack();
}

void AddressShares::Share::giveBack() noexcept
{
    // A null counts_ marks a Share that was moved from or already given back, so a place is never
    // given back twice.
    if (!counts_)
        return;
    --counts_->taken;
    const auto found = counts_->byAddress.find(address_);
    // An address's entry is erased when it reaches zero, so byAddress holds only addresses that
    // still hold places.
    if (--found->second == 0)
        counts_->byAddress.erase(found);
    counts_.reset();
}

} // namespace web
