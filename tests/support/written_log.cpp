// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "written_log.h"

#include <QtGlobal>
#include <cstdlib>
#include <ctime>
#include <sys/mman.h>
#include <unistd.h>

namespace support {

// With a negative fd the log goes into a fresh memory file that memory_ owns. Otherwise memory_
// holds -1 and the caller's fd takes the lines, so text() stays empty.
WrittenLog::WrittenLog(int fd)
    : memory_(fd < 0 ? memfd_create("written-log", MFD_CLOEXEC) : -1)
    , out_(fd < 0 ? memory_.get() : fd)
    , log_(
          out_,
          [this] {
              // Each call reads the member anew, so a change the caller makes shows in the next
              // line: reading 1500 gives 1 s and 500,000,000 ns.
              return timespec{static_cast<time_t>(reading / 1000),
                              static_cast<long>(reading % 1000 * 1'000'000)};
          },
          [this] {
              return timespec{static_cast<time_t>(passed / 1000),
                              static_cast<long>(passed % 1000 * 1'000'000)};
          })
{
}

std::string WrittenLog::text()
{
    std::string text;
    if (!memory_)
        return text;
    char chunk[64 * 1024];
    for (off_t at = 0;;) {
        // pread from an explicit offset leaves the file's write position where the log left it.
        const ssize_t got = pread(memory_.get(), chunk, sizeof chunk, at);
        if (got <= 0)
            return text;
        text.append(chunk, std::size_t(got));
        at += got;
    }
}

ScopedTimeZone::ScopedTimeZone(const QByteArray &rule)
    : saved_(qgetenv("TZ"))
    , hadOne_(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", rule);
    // tzset makes the C library take up the new TZ at once.
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    // hadOne_ tells an unset TZ apart from an empty one, so the process is left as it was found.
    if (hadOne_)
        qputenv("TZ", saved_);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace support
