// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char **environ;

namespace bench {

ChildProcess::ChildProcess(const std::vector<std::string> &arguments, Output output)
{
    // The pointers point into the strings of `arguments`, which outlive the spawn call, and the
    // list ends with the null pointer that the exec family requires.
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeEnds[2] = {-1, -1};
    if (output == Output::Capture) {
        // O_CLOEXEC keeps the pipe's own ends out of the child's descriptors. The duplicate that
        // dup2 makes on standard output does not carry the flag, so it survives the exec.
        if (pipe2(pipeEnds, O_CLOEXEC) < 0)
            throw std::runtime_error("cannot make a pipe");
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        // Standard output is opened on /dev/null first, and standard error is then duplicated from
        // it; the other order would copy the driver's standard output instead.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    // posix_spawnp searches PATH when argv[0] has no slash. It returns an error number rather than
    // setting errno.
    const int error = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end so that reads reach end-of-file once the child closes its
    // standard output; otherwise readOutput would wait forever.
    if (pipeEnds[1] >= 0)
        close(pipeEnds[1]);
    // In Discard mode this stays -1, so the destructor closes nothing.
    output_ = pipeEnds[0];
    if (error != 0) {
        if (output_ >= 0)
            close(output_);
        throw std::runtime_error("cannot start " + arguments.front());
    }
}

ChildProcess::ChildProcess(ChildProcess &&other) noexcept
    : pid_(std::exchange(other.pid_, -1))
    , output_(std::exchange(other.output_, -1))
{
}

ChildProcess::~ChildProcess()
{
    if (pid_ > 0) {
        // Waiting after the signal reaps the child, so no zombie is left.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0)
        close(output_);
}

std::string ChildProcess::readOutput()
{
    std::string text;
    char buffer[4096];
    ssize_t count;
    // A read of 0 is end-of-file and ends the loop. A read interrupted by a signal (EINTR) is
    // simply tried again.
    while ((count = read(output_, buffer, sizeof buffer)) != 0) {
        if (count < 0 && errno != EINTR)
            throw std::runtime_error("cannot read a child's output");
        if (count > 0)
            text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

std::string ChildProcess::readLine()
{
    std::string line;
    char byte;
    ssize_t count;
    // One byte at a time, so nothing past the newline is taken from the pipe before a later call.
    // At end-of-file, whatever was read is returned, possibly a last line with no line end.
    while ((count = read(output_, &byte, 1)) != 0) {
        if (count < 0 && errno != EINTR)
            throw std::runtime_error("cannot read a child's output");
        if (count > 0 && byte == '\n')
            break;
        if (count > 0)
            line += byte;
    }
    return line;
}

bool ChildProcess::succeeded()
{
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::runtime_error("cannot wait for a child");
    }
    // The reaped pid is forgotten so that the destructor does not signal a number the system may
    // already have given to another process.
    pid_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ChildProcess::terminate()
{
    kill(pid_, SIGTERM);
    succeeded();
}

} // namespace bench
