// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "views/display_text.h"

namespace views {

QString displayText(std::string_view bytes)
{
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (const char byte : bytes) {
        // Accepts the bytes from space through tilde; bytes of 0x80 and above fail the test
        // whether char is signed or not.
        const bool printable = byte >= ' ' && byte <= '~';
        // Each byte becomes exactly one QChar, so the text is as long as the input.
        text += printable ? QChar(byte) : QChar(QChar::ReplacementCharacter);
    }
    return text;
}

QString playerText(const std::optional<std::string> &number)
{
    if (!number)
        return QStringLiteral("\u2014");
    // An empty number is shown as two quote marks, so it is never blank on the scoreboard.
    return number->empty() ? QStringLiteral("\"\"") : displayText(*number);
}

QString listedText(const QStringList &items)
{
    // No items give an empty string, and a single item is returned as it is.
    if (items.size() < 2)
        return items.join(QString());
    // For "3", "1", "7": the first two are joined as "3, 1", then " and 7" is appended.
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           items.constLast();
}

} // namespace views
