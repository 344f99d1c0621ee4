// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "written_log.h"

#include <QtGlobal>
#include <cstdlib>
#include <ctime>

namespace support {

WrittenLog::WrittenLog(std::FILE *out)
    : out_(out ? out : open_memstream(&memory_, &size_))
    , ownsOut_(!out)
    , log_(out_, [this] {
        return timespec{static_cast<time_t>(reading / 1000),
                        static_cast<long>(reading % 1000 * 1'000'000)};
    })
{
}

WrittenLog::~WrittenLog()
{
    if (ownsOut_) {
        std::fclose(out_);
        std::free(memory_);
    }
}

std::string WrittenLog::text()
{
    std::fflush(out_);
    return ownsOut_ ? std::string(memory_, size_) : std::string();
}

ScopedTimeZone::ScopedTimeZone(const QByteArray &rule)
    : saved_(qgetenv("TZ"))
    , hadOne_(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", rule);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (hadOne_)
        qputenv("TZ", saved_);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace support
