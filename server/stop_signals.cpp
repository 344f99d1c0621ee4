// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "server/stop_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace server {

namespace {

volatile std::sig_atomic_t writeEnd = -1;

void onStopSignal(int signal)
{
    const int savedErrno = errno;
    requestStop(signal);
    errno = savedErrno;
}

void check(bool ok, const char *what)
{
    if (!ok)
        throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

descriptors::Fd catchStopSignals()
{
    int ends[2];
    check(::pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0, "cannot create the signal pipe");
    descriptors::Fd readEnd(ends[0]);
    // The write end stays open for as long as the process runs: a handler may use it at any time.
    writeEnd = ends[1];

    struct sigaction action {};
    action.sa_handler = onStopSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        check(::sigaction(signal, &action, nullptr) == 0, "cannot catch the stop signals");
    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    sigemptyset(&ignored.sa_mask);
    check(::sigaction(SIGPIPE, &ignored, nullptr) == 0, "cannot ignore SIGPIPE");
    return readEnd;
}

void requestStop(int signal)
{
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a stop that the loop has yet to see: losing this one is fine.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
}

int readStopSignal(int readEnd)
{
    unsigned char signal = 0;
    [[maybe_unused]] const ssize_t got = ::read(readEnd, &signal, 1);
    return signal;
}

} // namespace server
