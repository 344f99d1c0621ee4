// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "game_log/quoting.h"
#include "server/line_assembler.h"

#include <QtTest>

// What an assembler reports for bytes arriving in pieces, one entry per line: "line:TEXT" or
// "cut:TEXT", then "unended:TEXT" for what it still holds.
static QStringList assemble(const QList<QByteArray> &pieces, std::size_t cap)
{
    // A fresh assembler per call keeps held bytes from leaking between rows; cap is the logged
    // width a line may reach before it is cut.
    server::LineAssembler assembler(cap);
    QStringList reported;
    // Pieces are fed in order, so a line split across pieces is reported only once its ending
    // arrives; the callback may run zero, one or several times for one piece.
    for (const QByteArray &piece : pieces)
        assembler.feed({piece.constData(), static_cast<std::size_t>(piece.size())},
                       [&reported](const server::AssembledLine &line) {
                           // Latin-1 maps each byte to one character, the same way the expected
                           // rows are built with fromLatin1.
                           reported
                               << (line.cut ? "cut:" : "line:") + QString::fromLatin1(line.text);
                       });
    // Read once all pieces are in: the bytes still waiting for a line ending.
    const std::string_view unended = assembler.unended();
    // An empty remainder adds no entry, so rows that end on a line ending list only their lines.
    if (!unended.empty())
        reported << "unended:" + QString::fromLatin1(unended.data(), qsizetype(unended.size()));
    return reported;
}

class ServerLinesTest : public QObject {
    Q_OBJECT

private slots:
    void quotesEveryByteUnambiguously_data();
    void quotesEveryByteUnambiguously();
    void assemblesLinesWithinTheCap_data();
    void assemblesLinesWithinTheCap();
};

void ServerLinesTest::quotesEveryByteUnambiguously_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // A typical report passes through unchanged inside the two quotes.
    QTest::newRow("report") << QByteArray("1048.0 246.0;0.0") << R"("1048.0 246.0;0.0")";
    // Even no bytes at all give two quotes, a width of 0 plus 2.
    QTest::newRow("empty") << QByteArray() << R"("")";
    QTest::newRow("printable edges") << QByteArray(" ~") << R"(" ~")";
    // The four bytes a, backslash, quote, b give six characters between the quotes, since
    // backslash and quote each take two.
    QTest::newRow("backslash and quote") << QByteArray(R"(a\"b)") << R"("a\\\"b")";
    QTest::newRow("tab and CR") << QByteArray("\t\r") << R"("\t\r")";
    // The explicit length 3 keeps the NUL in the array instead of ending it there.
    QTest::newRow("NUL") << QByteArray("a\0b", 3) << R"("a\x00b")";
    QTest::newRow("LF") << QByteArray("\n") << R"("\x0a")";
    QTest::newRow("escape and DEL") << QByteArray("\x1b\x7f") << R"("\x1b\x7f")";
    // Each high byte is escaped on its own, so a UTF-8 pair such as c3 a9 stays two escapes.
    QTest::newRow("high bytes") << QByteArray("\x80\xc3\xa9\xff") << R"("\x80\xc3\xa9\xff")";
}

void ServerLinesTest::quotesEveryByteUnambiguously()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    const std::string quoted =
        game_log::quoted({bytes.constData(), static_cast<std::size_t>(bytes.size())});

    QCOMPARE(QString::fromStdString(quoted), text);
    // Each byte as wide as the server counts it against its cap.
    std::size_t width = 0;
    // Casting to unsigned char keeps bytes from 0x80 up from being passed as negative values.
    for (const char byte : bytes)
        width += server::loggedWidth(static_cast<unsigned char>(byte));
    // The quoted text must be exactly as long as the widths the server counts, plus the two
    // quotes: tab and CR weigh 2 each, so 4 plus 2 gives 6.
    QCOMPARE(quoted.size(), width + 2);
}

void ServerLinesTest::assemblesLinesWithinTheCap_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QStringList>("reported");

    // A cap of 8 characters keeps the rows readable; the program uses 4096.
    QTest::newRow("CR LF end") << QList<QByteArray>{"1 2;3\r\n"} << QStringList{"line:1 2;3"};
    QTest::newRow("LF end") << QList<QByteArray>{"1 2;3\n"} << QStringList{"line:1 2;3"};
    // CR LF and a bare LF each end one line, so this piece yields two empty lines.
    QTest::newRow("empty lines") << QList<QByteArray>{"\r\n\n"} << QStringList{"line:", "line:"};
    QTest::newRow("two in one piece")
        << QList<QByteArray>{"a\r\nb\r\n"} << QStringList{"line:a", "line:b"};
    QTest::newRow("split across pieces")
        << QList<QByteArray>{"1 ", "2;", "3\r", "\n"} << QStringList{"line:1 2;3"};
    // Only a CR directly before LF is dropped; the others stay in the text.
    QTest::newRow("lone CR stays") << QList<QByteArray>{"a\rb\r\r\n"} << QStringList{"line:a\rb\r"};
    QTest::newRow("unended") << QList<QByteArray>{"a\r\nbc"} << QStringList{"line:a", "unended:bc"};
    // A trailing CR is held back because the next piece may bring its LF.
    QTest::newRow("unended CR") << QList<QByteArray>{"a\r"} << QStringList{"unended:a\r"};
    // Exactly eight characters is within the cap, which is inclusive.
    QTest::newRow("at the cap") << QList<QByteArray>{"12345678\r\n"}
                                << QStringList{"line:12345678"};
    QTest::newRow("at the cap, CR in the next piece")
        << QList<QByteArray>{"12345678", "\r", "\n"} << QStringList{"line:12345678"};
    QTest::newRow("one byte over")
        << QList<QByteArray>{"123456789\r\nok\r\n"} << QStringList{"cut:12345678", "line:ok"};
    // The 9 after the CR makes that CR part of the text, worth 2, so the line is over the cap and
    // cut at the eight digits.
    QTest::newRow("CR at the cap, then more")
        << QList<QByteArray>{"12345678\r", "9\r\nok\n"} << QStringList{"cut:12345678", "line:ok"};
    // The cut is reported as soon as the ninth byte arrives, and bytes up to the next LF are
    // dropped, even across pieces.
    QTest::newRow("cut as soon as over, rest dropped up to LF")
        << QList<QByteArray>{"123456789", "abc", "def\nok", "\n"}
        << QStringList{"cut:12345678", "line:ok"};
    QTest::newRow("nothing unended after a cut")
        << QList<QByteArray>{"123456789abc"} << QStringList{"cut:12345678"};
    // As wide as the log writes them, so that a line of the log is never longer than the cap.
    QTest::newRow("bytes written \\xNN")
        << QList<QByteArray>{"\xff\xff\xff\n"} << QStringList{QString::fromLatin1("cut:\xff\xff")};
    // The digits weigh 2 and each quote 2, so three quotes reach 8 and the fourth would pass the
    // cap.
    QTest::newRow("quotes written \\\"")
        << QList<QByteArray>{R"(12"""""")", "\n"} << QStringList{R"(cut:12""")"};
    // 7 letters plus a 4-wide escape make 11, so the whole byte is left out rather than part of
    // its text.
    QTest::newRow("never half a byte's text")
        << QList<QByteArray>{"abcdefg\x01\n"} << QStringList{"cut:abcdefg"};
    QTest::newRow("a CR inside is \\r")
        << QList<QByteArray>{"1234567\rx\n"} << QStringList{"cut:1234567"};
    // Tab 2, backslash 2 and the high byte 4 make exactly 8, so the line stays whole.
    QTest::newRow("at the cap with escapes")
        << QList<QByteArray>{"\t\\\x80\r\n"} << QStringList{QString::fromLatin1("line:\t\\\x80")};
}

void ServerLinesTest::assemblesLinesWithinTheCap()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QStringList, reported);

    // The cap of 8 matches the widths worked out in the rows.
    QCOMPARE(assemble(pieces, 8), reported);
}

QTEST_GUILESS_MAIN(ServerLinesTest)
#include "tst_server_lines.moc"
