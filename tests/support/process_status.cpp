// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "process_status.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace support {

namespace {

std::string procPath(pid_t pid, const char *entry)
{
    return "/proc/" + std::to_string(pid) + '/' + entry;
}

// The fields of /proc/PID/stat after the command name, from the state on: the name in brackets
// may hold spaces and brackets. Empty when it cannot be read.
std::istringstream statFields(const std::string &path)
{
    std::ifstream stat(path);
    std::string text;
    std::getline(stat, text);
    // rfind finds the last ')', so brackets inside the name do not cut it short; +2 skips it and
    // the space after.
    const std::size_t nameEnd = text.rfind(')');
    return std::istringstream(nameEnd == std::string::npos ? "" : text.substr(nameEnd + 2));
}

long statusKiB(pid_t pid, const std::string &field)
{
    std::ifstream status(procPath(pid, "status"));
    // A line reads like "VmRSS:     1234 kB"; stol skips the blanks and stops at " kB". -1 when
    // the file or the field is missing.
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
    // A directory that cannot be listed, as once the process has ended, sets error; an error
    // partway through also gives an empty list rather than a partial one.
    for (std::filesystem::directory_iterator entry(procPath(pid, "fd"), error), end;
         !error && entry != end; entry.increment(error))
        numbers.push_back(std::stoi(entry->path().filename().string()));
    if (error)
        numbers.clear();
    // Sorted, since the directory's order is unspecified.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::vector<int> openSockets(pid_t pid)
{
    std::vector<int> sockets;
    for (const int fd : openDescriptors(pid)) {
        std::error_code error;
        // A socket's link reads "socket:" then its inode in brackets; a descriptor closed between
        // listing and reading fails here and is skipped.
        const std::filesystem::path target = std::filesystem::read_symlink(
            std::filesystem::path(procPath(pid, "fd")) / std::to_string(fd), error);
        if (!error && target.string().starts_with("socket:"))
            sockets.push_back(fd);
    }
    return sockets;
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
    std::istringstream fields = statFields(procPath(pid, "stat"));
    std::string skipped;
    // The state and 10 more fields, then utime and stime (fields 14 and 15 of the line).
    for (int field = 3; field < 14; ++field)
        fields >> skipped;
    long long userTicks = 0;
    long long systemTicks = 0;
    if (!(fields >> userTicks >> systemTicks))
        return std::chrono::microseconds(-1);
    // Clock ticks into microseconds: at 100 ticks a second, 250 ticks is 2'500'000 µs; -1 µs when
    // the fields cannot be read.
    return std::chrono::microseconds((userTicks + systemTicks) * 1'000'000 / sysconf(_SC_CLK_TCK));
}

std::optional<OpenFilesLimit> openFilesLimit(pid_t pid)
{
    constexpr std::string_view kName = "Max open files";
    std::ifstream limits(procPath(pid, "limits"));
    for (std::string line; std::getline(limits, line);) {
        if (!line.starts_with(kName))
            continue;
        std::istringstream values(line.substr(kName.size()));
        OpenFilesLimit limit{};
        // Only the first matching line is parsed; if its values do not read, nullopt comes back at
        // once.
        return values >> limit.soft >> limit.hard ? std::optional(limit) : std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::string> mappedFiles(pid_t pid)
{
    std::ifstream maps(procPath(pid, "maps"));
    std::vector<std::string> paths;
    // Each line: address range, permissions, offset, device, inode, and for a file its path.
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string skipped;
        std::string path;
        for (int field = 0; field < 5; ++field)
            fields >> skipped;
        // The path is the rest of the line, spaces included; anonymous and bracketed mappings do
        // not start with '/' and are dropped.
        std::getline(fields >> std::ws, path);
        if (path.starts_with('/'))
            paths.push_back(path);
    }
    return paths;
}

bool groupRuns(pid_t group)
{
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // Only numeric entries of /proc are processes.
        if (!std::isdigit(static_cast<unsigned char>(name.front())))
            continue;
        std::istringstream fields = statFields(entry->path().string() + "/stat");
        std::string state;
        pid_t parent = 0;
        pid_t processGroup = 0;
        // After the name come state, parent and process group; a zombie counts as ended, so a
        // group of zombies only does not run, and a process gone before its stat is read fails the
        // read and is skipped.
        if (fields >> state >> parent >> processGroup && processGroup == group && state != "Z")
            return true;
    }
    return false;
}

} // namespace support
