// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "process_memory.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace {

ProcessMemory readStatus(const std::string &path)
{
    std::ifstream status(path);
    // Both start at -1 so that a label missing from the file is caught below.
    ProcessMemory memory{-1, -1};
    std::string field;
    // Reads the file word by word; each label is followed by its number in kB.
    while (status >> field) {
        if (field == "VmRSS:")
            status >> memory.residentKib;
        else if (field == "VmHWM:")
            status >> memory.peakResidentKib;
    }
    // A file that could not be opened yields no words, so it ends here too.
    if (memory.residentKib < 0 || memory.peakResidentKib < 0)
        throw std::runtime_error("no resident memory in " + path);
    return memory;
}

} // namespace

ProcessMemory processMemory(pid_t pid)
{
    return readStatus("/proc/" + std::to_string(pid) + "/status");
}

ProcessMemory ownMemory()
{
    return readStatus("/proc/self/status");
}
