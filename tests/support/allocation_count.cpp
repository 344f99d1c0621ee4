// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "allocation_count.h"

#include <cstdlib>
#include <new>

namespace {

// Kept per thread, so that allocations by other threads do not show in a test's count.
thread_local std::size_t allocations = 0;

} // namespace

void *operator new(std::size_t size)
{
    ++allocations;
    // A request of zero bytes still asks malloc for one, so that a distinct pointer comes back.
    if (void *memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void *memory) noexcept
{
    std::free(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace support {

std::size_t allocationCount()
{
    return allocations;
}

} // namespace support
