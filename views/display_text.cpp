// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "views/display_text.h"

namespace views {

QString displayText(std::string_view bytes)
{
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (const char byte : bytes) {
        const bool printable = byte >= ' ' && byte <= '~';
        text += printable ? QChar(byte) : QChar(QChar::ReplacementCharacter);
    }
    return text;
}

QString playerText(const std::optional<std::string> &number)
{
    if (!number)
        return QStringLiteral("\u2014");
    return number->empty() ? QStringLiteral("\"\"") : displayText(*number);
}

} // namespace views
