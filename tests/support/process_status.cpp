// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "process_status.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace support {

namespace {

std::string procPath(pid_t pid, const char *entry)
{
    return "/proc/" + std::to_string(pid) + '/' + entry;
}

long statusKiB(pid_t pid, const std::string &field)
{
    std::ifstream status(procPath(pid, "status"));
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field + ':'))
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

} // namespace

std::vector<int> openDescriptors(pid_t pid)
{
    std::error_code error;
    std::vector<int> numbers;
    for (std::filesystem::directory_iterator entry(procPath(pid, "fd"), error), end;
         !error && entry != end; entry.increment(error))
        numbers.push_back(std::stoi(entry->path().filename().string()));
    if (error)
        numbers.clear();
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

long residentKiB(pid_t pid)
{
    return statusKiB(pid, "VmRSS");
}

long peakResidentKiB(pid_t pid)
{
    return statusKiB(pid, "VmHWM");
}

std::chrono::microseconds cpuTime(pid_t pid)
{
    std::ifstream stat(procPath(pid, "stat"));
    std::string text;
    std::getline(stat, text);
    // The command name in brackets may hold spaces; the fields are counted after it.
    const std::size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos)
        return std::chrono::microseconds(-1);
    std::istringstream fields(text.substr(nameEnd + 2));
    std::string skipped;
    // The state and 10 more fields, then utime and stime (fields 14 and 15 of the line).
    for (int field = 3; field < 14; ++field)
        fields >> skipped;
    long long userTicks = 0;
    long long systemTicks = 0;
    if (!(fields >> userTicks >> systemTicks))
        return std::chrono::microseconds(-1);
    return std::chrono::microseconds((userTicks + systemTicks) * 1'000'000 / sysconf(_SC_CLK_TCK));
}

} // namespace support
