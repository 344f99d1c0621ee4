// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <chrono>
#include <sys/types.h>
#include <vector>

// What Linux's /proc tells of a running process. Each is -1, or empty, when it cannot be read,
// for example once the process has gone.
namespace support {

// The numbers of its open descriptors, in ascending order.
std::vector<int> openDescriptors(pid_t pid);
// VmRSS and VmHWM, the resident memory now and at its peak.
long residentKiB(pid_t pid);
long peakResidentKiB(pid_t pid);
// User and system time together, in the kernel's clock ticks turned into time.
std::chrono::microseconds cpuTime(pid_t pid);

} // namespace support
