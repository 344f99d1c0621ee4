// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "private_display.h"

#include "descriptors/fd.h"
#include "ready_events.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace support {

namespace {

// A loaded machine may take its time to start an X server.
constexpr std::chrono::seconds kStartTimeout{60};

} // namespace

PrivateDisplay::PrivateDisplay()
{
    int ends[2];
    if (pipe(ends) != 0)
        throw std::runtime_error("no pipe for Xvfb");
    const descriptors::Fd reading(ends[0]);
    const descriptors::Fd writing(ends[1]);

    const std::string displayFd = std::to_string(writing.get());
    // -noreset: an X server resets when its last client leaves, and a client that connects
    // during the reset waits for ever, as a test's next program would after the last one ended.
    const char *const arguments[] = {"Xvfb",     "-displayfd",   displayFd.c_str(), "-screen",
                                     "0",        "1920x1080x24", "-nolisten",       "tcp",
                                     "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, reading.get());
    const int spawned = posix_spawnp(&server_, "Xvfb", &actions, nullptr,
                                     const_cast<char *const *>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start Xvfb");

    // It writes the display's number and a line end once it accepts clients.
    std::string number;
    while (number.empty() || number.back() != '\n') {
        char byte = 0;
        if (!readyEvents(reading.get(), POLLIN, kStartTimeout) ||
            read(reading.get(), &byte, 1) != 1) {
            kill(server_, SIGKILL);
            waitpid(server_, nullptr, 0);
            throw std::runtime_error("Xvfb did not start");
        }
        number += byte;
    }
    number.pop_back();
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
}

PrivateDisplay::~PrivateDisplay()
{
    kill(server_, SIGTERM);
    while (waitpid(server_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace support
