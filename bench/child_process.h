// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

// A program started by the driver, found on the PATH unless given with a path. One that is still
// running when this object goes is ended with SIGTERM, so that a failed run leaves nothing behind.
class ChildProcess {
public:
    enum class Output {
        Capture, // standard output to a pipe for readOutput, standard error as the driver's
        Discard, // both to /dev/null
    };

    ChildProcess(const std::vector<std::string> &arguments, Output output);
    ~ChildProcess();
    ChildProcess(ChildProcess &&other) noexcept;
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;
    ChildProcess &operator=(ChildProcess &&) = delete;

    pid_t pid() const { return pid_; }
    // Everything the program writes to its standard output, up to its end.
    std::string readOutput();
    // The next line of its standard output, without the line end; empty at the end.
    std::string readLine();
    // Waits for the program to end; whether it exited with status 0.
    bool succeeded();
    // Ends the program with SIGTERM and waits for it.
    void terminate();

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

} // namespace bench
