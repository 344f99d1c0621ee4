// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// What Linux's /proc tells of a running process. Each is -1, or empty, when it cannot be read,
// for example once the process has gone.
namespace support {

// The numbers of its open descriptors, in ascending order.
std::vector<int> openDescriptors(pid_t pid);
// The same of its sockets alone: what a server holds for its clients, without the descriptors
// that a library opens for threads of its own.
std::vector<int> openSockets(pid_t pid);
// VmRSS and VmHWM, the resident memory now and at its peak.
long residentKiB(pid_t pid);
long peakResidentKiB(pid_t pid);
// User and system time together, in the kernel's clock ticks turned into time.
std::chrono::microseconds cpuTime(pid_t pid);

// Its soft and hard limits of open files.
struct OpenFilesLimit {
    unsigned long long soft;
    unsigned long long hard;
};
std::optional<OpenFilesLimit> openFilesLimit(pid_t pid);

// The path of the file behind each of its memory mappings that has one: its program and the
// libraries and plugins it has loaded.
std::vector<std::string> mappedFiles(pid_t pid);

// Whether any process of the process group still runs. A zombie does not: it has ended and waits
// only for its parent to reap it.
bool groupRuns(pid_t group);

} // namespace support
