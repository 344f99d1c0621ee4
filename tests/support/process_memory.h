// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <sys/types.h>

// A process's resident memory as Linux reports it in /proc/PID/status, in KiB.
struct ProcessMemory {
    long residentKib;     // VmRSS: now
    long peakResidentKib; // VmHWM: the most it has held so far
};

// Throws std::runtime_error when the process has no status to read, as once it has ended.
ProcessMemory processMemory(pid_t pid);
ProcessMemory ownMemory();
