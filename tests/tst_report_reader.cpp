// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "allocation_count.h"
#include "link/report_line/line_encoding.h"
#include "link/report_line/report.h"
#include "link/report_line/report_reader.h"

#include <QtTest>
#include <algorithm>
#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Tests the server's reading of position lines: readReport splits a byte line into player number,
// kind, X, Y and angle, readReportNumber accepts exactly the number texts the client's formatter
// can produce, and both return the decimal value as written. Fixed rows cover accepted lines,
// rejected lines and single numbers; the larger tests enumerate texts or draw random lines and
// judge them with the client's own formatter and encoder, reading decimals with strtod and strtof.
// A line can split more than one way, so readReport takes the player number of the last certain
// line, which the Connection helper carries from read to read. Q_DECLARE_METATYPE lets ReportKind
// be a data column.
Q_DECLARE_METATYPE(serverlink::ReportKind)

namespace {

using serverlink::ReportKind;

// The view borrows the array's buffer and is valid only while that QByteArray lives unchanged.
std::string_view view(const QByteArray &bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The bytes that the client sends for one number with this separator.
std::string sentNumber(float value, int precision, char16_t separator)
{
    return serverlink::encodeText(serverlink::reportNumberText(value, precision, separator).view());
}

// The byte that the client sends for its separator.
char sentSeparator(char16_t separator)
{
    // Only the first encoded byte is kept, since the reader takes its separator as a single char.
    return serverlink::encodeText(std::u16string(1, separator))[0];
}

// What a server keeps for one connection: the player number of its last certain line.
class Connection {
public:
    // A rejected or uncertain line leaves the known player number as it was; only a certain line
    // replaces it.
    std::optional<serverlink::ReadReport> read(const QByteArray &line)
    {
        std::optional<serverlink::ReadReport> read = serverlink::readReport(view(line), player_);
        if (read && read->certain)
            player_ = read->report.player;
        return read;
    }

private:
    // Empty until the first certain line; an empty string is a known empty player number, which
    // differs from having no known player.
    std::optional<std::string> player_;
};

// The value that the C library reads from a number text (in the C locale).
double decimalValue(std::string text, char separator)
{
    // Each separator byte becomes '.', which strtod reads as the decimal point because
    // initTestCase sets LC_NUMERIC to "C".
    std::replace(text.begin(), text.end(), separator, '.');
    return std::strtod(text.c_str(), nullptr);
}

// Whether a client with this separator can send `text` as a number of this precision. A text
// that some float formats to is also what the float nearest to its value formats to, since every
// rounding unit of the form is more than twice the spacing of the floats there.
bool clientCanSend(const std::string &text, int precision, char16_t separator)
{
    std::string decimal = text;
    std::replace(decimal.begin(), decimal.end(), sentSeparator(separator), '.');
    char *end = nullptr;
    // strtof gives the float nearest the decimal, and end marks where it stopped reading.
    const float nearest = std::strtof(decimal.c_str(), &end);
    // Empty text, unread trailing characters ("1.5E" stops before the E) and overflow to infinity
    // mean no float formats to this text.
    if (decimal.empty() || end != decimal.c_str() + decimal.size() || !std::isfinite(nearest))
        return false;
    // Formatting the nearest float back must give the text itself, which rejects texts strtof
    // reads but the client never writes: "-0.0" reads as negative zero, yet zero is written "0.0".
    return sentNumber(nearest, precision, separator) == text;
}

// Every text of up to `length` characters over the alphabet.
std::vector<std::string> allTexts(std::string_view alphabet, std::size_t length)
{
    // Texts are built length by length: from and to bound the texts of the previous length, each
    // extended by every character; an 8-character alphabet and length 5 give 1 + 8 + 64 + 512 +
    // 4096 + 32768 = 37449 texts.
    std::vector<std::string> texts{""};
    for (std::size_t from = 0; texts.back().size() < length;) {
        const std::size_t to = texts.size();
        for (std::size_t i = from; i < to; ++i)
            for (const char c : alphabet)
                texts.push_back(texts[i] + c);
        from = to;
    }
    return texts;
}

// Every text one deletion, insertion or replacement away from `text`.
void addEdits(std::vector<std::string> &texts, const std::string &text, std::string_view alphabet)
{
    // Positions run up to text.size() so that insertion at the end is covered; deletion and
    // replacement need a character there. A 3-character text with a 16-character alphabet gives 3
    // + 4*16 + 3*16 = 115 texts, duplicates included, such as a character replaced by itself.
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size())
            texts.push_back(std::string(text).erase(at, 1));
        for (const char c : alphabet) {
            texts.push_back(std::string(text).insert(at, 1, c));
            if (at < text.size())
                texts.push_back(std::string(text).replace(at, 1, 1, c));
        }
    }
}

// Any finite float: mostly huge or tiny magnitudes when drawn by bits, so also the field's range,
// the edges of the plain form, zero and values that round to it.
float randomFloat(std::mt19937 &random)
{
    // Each of the four ways takes a quarter of the draws.
    switch (random() % 4) {
    case 0: {
        float value;
        do {
            // mt19937 gives 32 bits, so any pattern can come up; infinities and NaNs are drawn
            // again.
            value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        } while (!std::isfinite(value));
        return value;
    }
    case 1:
        return std::uniform_real_distribution<float>(-1000, 1000)(random);
    case 2:
        return std::uniform_real_distribution<float>(-2e6f, 2e6f)(random);
    default:
        // Multiplying by 0 or 1 makes half of these zero, and a negative draw times 0 gives -0.0,
        // so both zeros come up.
        return std::uniform_real_distribution<float>(-0.1f, 0.1f)(random) * float(random() % 2);
    }
}

// Digits only, or any UTF-16 text without a line break (ASCII half of the time, so that the
// player number holds separators, digits, spaces and ';').
std::u16string randomPlayerNumber(std::mt19937 &random, bool digitsOnly)
{
    // Zero to seven units, each overwritten below.
    std::u16string player(random() % 8, u'0');
    for (char16_t &unit : player) {
        if (digitsOnly)
            unit = static_cast<char16_t>(u'0' + random() % 10);
        else
            do {
                // Half the time a character from 0x20 to 0x7E, otherwise any 16-bit unit, unpaired
                // surrogates included; line breaks are drawn again.
                unit = static_cast<char16_t>(random() % 2 ? 0x20 + random() % 0x5F : random());
            } while (unit == u'\n' || unit == u'\r');
    }
    return player;
}

} // namespace

class ReportReaderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsReports_data();
    void readsReports();
    void rejectsLinesThatAreNotReports_data();
    void rejectsLinesThatAreNotReports();
    void readsALineWithoutAllocating();
    void readsReportNumbers_data();
    void readsReportNumbers();
    void rejectsTextsOutsideTheReportForm_data();
    void rejectsTextsOutsideTheReportForm();
    void acceptsExactlyWhatTheClientCanSend_data();
    void acceptsExactlyWhatTheClientCanSend();
    void readsBackWhatTheClientSends_data();
    void readsBackWhatTheClientSends();
};

void ReportReaderTest::initTestCase()
{
    // strtod and strtof, which the checks read numbers with, follow the C locale.
    std::setlocale(LC_NUMERIC, "C");
}

// Expected numbers are the decimal values of the texts, and the rows marked certain are those
// whose line splits only one way.
void ReportReaderTest::readsReports_data()
{
    QTest::addColumn<QByteArrayList>("earlierLines");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("player");
    QTest::addColumn<ReportKind>("kind");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("certain");

    const QByteArrayList none;
    const ReportKind tank = ReportKind::Tank;
    const ReportKind shell = ReportKind::Shell;

    QTest::newRow("tank at the start") << none << QByteArray("1048.0 246.0;0.0") << QByteArray("1")
                                       << tank << 48.0 << 246.0 << 0.0 << true;
    QTest::newRow("decimal comma") << none << QByteArray("1048,0 246,0;0,0") << QByteArray("1")
                                   << tank << 48.0 << 246.0 << 0.0 << true;
    // The separator is taken from the line itself, here the byte '?', so "1048?5" gives X 48.5.
    QTest::newRow("non-ASCII separator") << none << QByteArray("1048?5 246?0;0?0")
                                         << QByteArray("1") << tank << 48.5 << 246.0 << 0.0 << true;
    QTest::newRow("left of the field") << none << QByteArray("10-2.0 256.0;270.0")
                                       << QByteArray("1") << tank << -2.0 << 256.0 << 270.0 << true;
    // Player "1" with kind "1" would leave ".23457E6" for X.
    QTest::newRow("exponent form") << none << QByteArray("11.23457E6 246.0;0.0") << QByteArray()
                                   << shell << 1234570.0 << 246.0 << 0.0 << true;
    // Player "1", tank, X "1E6"; the split with player "10" and kind '1' would leave "E6" for X,
    // which is not a number.
    QTest::newRow("exponent forms without a separator")
        << none << QByteArray("101E6 1E6;1E5") << QByteArray("1") << tank << 1e6 << 1e6 << 1e5
        << true;
    QTest::newRow("largest floats")
        << none << QByteArray("10-3.40282E38 3.40282E38;3.4028E38") << QByteArray("1") << tank
        << -3.40282e38 << 3.40282e38 << 3.4028e38 << true;
    QTest::newRow("empty player number") << none << QByteArray("048.0 246.0;0.0") << QByteArray()
                                         << tank << 48.0 << 246.0 << 0.0 << true;
    // The player number is kept as bytes, here a single '?'.
    QTest::newRow("non-ASCII player number")
        << none << QByteArray("?058.0 236.0;90.0") << QByteArray("?") << tank << 58.0 << 236.0
        << 90.0 << true;
    QTest::newRow("player number with ';' and spaces")
        << none << QByteArray(" 1;2 048.0 246.0;0.0") << QByteArray(" 1;2 ") << tank << 48.0
        << 246.0 << 0.0 << true;

    // Two splits each: the shortest non-empty player number unless the connection knows one.
    QTest::newRow("player 12 or a shell of the empty player")
        << none << QByteArray("12048.0 246.0;0.0") << QByteArray("12") << tank << 48.0 << 246.0
        << 0.0 << false;
    QTest::newRow("shell of player 1 or of the empty player")
        << none << QByteArray("1148.0 -14.0;0.0") << QByteArray("1") << shell << 48.0 << -14.0
        << 0.0 << false;
    // Player "1" would leave "00.5" for X, which its leading zero rules out, so the splits are
    // player "11" with X 0.5 and the empty player's shell at 100.5; the non-empty player wins.
    QTest::newRow("player 11 or a shell of the empty player")
        << none << QByteArray("1100.5 2.0;0.0") << QByteArray("11") << tank << 0.5 << 2.0 << 0.0
        << false;
    QTest::newRow("known empty player")
        << QByteArrayList{"048.0 246.0;0.0"} << QByteArray("1100.5 2.0;0.0") << QByteArray()
        << shell << 100.5 << 2.0 << 0.0 << false;
    // The splits are player "1" with X 100.0 and player "101" with X 0.0; the known player picks
    // the first, but the line stays uncertain.
    QTest::newRow("known player 1")
        << QByteArrayList{"1048.0 246.0;0.0"} << QByteArray("10100.0 50.0;90.0") << QByteArray("1")
        << tank << 100.0 << 50.0 << 90.0 << false;
    QTest::newRow("known player 101")
        << QByteArrayList{"1010-2.0 256.0;270.0"} << QByteArray("10100.0 50.0;90.0")
        << QByteArray("101") << tank << 0.0 << 50.0 << 90.0 << false;
    // Neither split matches the known "7", so the choice falls back to the shortest non-empty
    // player number.
    QTest::newRow("known player in neither split")
        << QByteArrayList{"7048.0 246.0;0.0"} << QByteArray("12048.0 246.0;0.0") << QByteArray("12")
        << tank << 48.0 << 246.0 << 0.0 << false;
    // The second earlier line is certain, so it replaces the known "1" with the empty player,
    // whose shell is then picked.
    QTest::newRow("a certain line changes the known player")
        << QByteArrayList{"1048.0 246.0;0.0", "048.0 246.0;0.0"} << QByteArray("1100.5 2.0;0.0")
        << QByteArray() << shell << 100.5 << 2.0 << 0.0 << false;
    QTest::newRow("an uncertain line keeps the known player")
        << QByteArrayList{"048.0 246.0;0.0", "12048.0 246.0;0.0"} << QByteArray("1100.5 2.0;0.0")
        << QByteArray() << shell << 100.5 << 2.0 << 0.0 << false;
}

void ReportReaderTest::readsReports()
{
    QFETCH(QByteArrayList, earlierLines);
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, player);
    QFETCH(ReportKind, kind);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, angle);
    QFETCH(bool, certain);

    Connection connection;
    // Earlier lines must themselves be readable, or the row fails before the line under test.
    for (const QByteArray &earlier : earlierLines)
        QVERIFY(connection.read(earlier));
    const std::optional<serverlink::ReadReport> read = connection.read(line);

    QVERIFY(read);
    QCOMPARE(QByteArray::fromStdString(read->report.player), player);
    QCOMPARE(read->report.kind, kind);
    // QCOMPARE compares doubles fuzzily here, unlike the exact != checks of
    // readsBackWhatTheClientSends.
    QCOMPARE(read->report.x, x);
    QCOMPARE(read->report.y, y);
    QCOMPARE(read->report.angle, angle);
    QCOMPARE(read->certain, certain);
}

void ReportReaderTest::rejectsLinesThatAreNotReports_data()
{
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("garbage") << QByteArray("hello, world");
    QTest::newRow("missing ';'") << QByteArray("1048.0 246.0");
    QTest::newRow("missing space") << QByteArray("1048.0;246.0;0.0");
    QTest::newRow("nothing after ';'") << QByteArray("1048.0 246.0;");
    QTest::newRow("space after the angle") << QByteArray("1048.0 246.0;0.0 ");
    QTest::newRow("two spaces") << QByteArray("1048.0  246.0;0.0");
    QTest::newRow("mixed separators") << QByteArray("1048.0 246,0;0.0");
    QTest::newRow("X with another separator") << QByteArray("1048,0 246.0;0.0");
    QTest::newRow("X without a separator") << QByteArray("1048 246.0;0.0");
    QTest::newRow("two digits after the separator") << QByteArray("1048.00 246.0;0.0");
    QTest::newRow("Y with a leading zero") << QByteArray("1048.0 0246.0;0.0");
    QTest::newRow("Y with a plus sign") << QByteArray("1048.0 +246.0;0.0");
    QTest::newRow("lowercase exponent") << QByteArray("1048.0 1e6;0.0");
    // The client writes zero without a sign, so "-0.0" is never sent.
    QTest::newRow("negative zero angle") << QByteArray("1048.0 246.0;-0.0");
    // 123456.0 fits X and Y at precision 6, but the angle at precision 5 allows at most five whole
    // digits.
    QTest::newRow("angle beyond its precision") << QByteArray("1048.0 246.0;123456.0");
    QTest::newRow("X beyond the largest float") << QByteArray("103.40283E38 246.0;0.0");
    // No split yields a kind digit of 0 or 1 followed by a valid X.
    QTest::newRow("kind digit 2") << QByteArray("248.0 246.0;0.0");
    QTest::newRow("no kind digit") << QByteArray("48.0 246.0;0.0");
    // Numbers and garbage of a megabyte must still be rejected as a whole.
    QTest::newRow("huge X") << "10" + QByteArray(1 << 20, '9') + ".0 246.0;0.0";
    QTest::newRow("huge Y") << "1048.0 " + QByteArray(1 << 20, '9') + ".0;0.0";
    QTest::newRow("huge angle") << "1048.0 246.0;" + QByteArray(1 << 20, '9') + ".0";
    QTest::newRow("huge garbage") << QByteArray(1 << 20, ' ') + QByteArray(1 << 20, ';');
}

void ReportReaderTest::rejectsLinesThatAreNotReports()
{
    QFETCH(QByteArray, line);

    // Each line is rejected both without a known player and with one, so a known player never
    // turns an unreadable line into a report.
    QVERIFY(!serverlink::readReport(view(line), std::nullopt));
    QVERIFY(!serverlink::readReport(view(line), "1"));
}

void ReportReaderTest::readsALineWithoutAllocating()
{
    // Every split is tried, and the player number fits in a string's own storage.
    const std::size_t before = support::allocationCount();
    // The line splits as player "12" or as a shell of the empty player, so both splits are weighed
    // while no allocation is allowed.
    const std::optional<serverlink::ReadReport> read =
        serverlink::readReport("12048.0 -1.23457E6;359.9", std::nullopt);
    const std::size_t allocations = support::allocationCount() - before;

    QVERIFY(read);
    QCOMPARE(read->report.player, "12");
    QCOMPARE(allocations, std::size_t{0});
}

// Values are the decimals as written: "1.23457E6" reads as 1234570, not as the float the client
// formatted.
void ReportReaderTest::readsReportNumbers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("precision");
    QTest::addColumn<char>("separator");
    QTest::addColumn<double>("value");

    QTest::newRow("zero") << QByteArray("0.0") << 6 << '.' << 0.0;
    QTest::newRow("negative tenths") << QByteArray("-0.1") << 6 << '.' << -0.1;
    QTest::newRow("comma") << QByteArray("12,3") << 6 << ',' << 12.3;
    QTest::newRow("largest tenths") << QByteArray("99999.9") << 6 << '.' << 99999.9;
    // Tenths that carry, as 99999.96 does at precision 6, end as "100000.0", so six whole digits
    // with ".0" are accepted.
    QTest::newRow("carried tenths") << QByteArray("100000.0") << 6 << '.' << 100000.0;
    QTest::newRow("largest whole units") << QByteArray("999999.0") << 6 << '.' << 999999.0;
    QTest::newRow("exponent form") << QByteArray("1.23457E6") << 6 << '.' << 1234570.0;
    QTest::newRow("exponent form without fraction") << QByteArray("-1E6") << 6 << '.' << -1e6;
    QTest::newRow("exponent form, '?'") << QByteArray("1?5E6") << 6 << '?' << 1.5e6;
    QTest::newRow("largest float") << QByteArray("3.40282E38") << 6 << '.' << 3.40282e38;
    QTest::newRow("angle, whole units") << QByteArray("99999.0") << 5 << '.' << 99999.0;
    QTest::newRow("angle, exponent form") << QByteArray("1.2346E5") << 5 << '.' << 123460.0;
    QTest::newRow("angle, largest float") << QByteArray("3.4028E38") << 5 << '.' << 3.4028e38;
}

void ReportReaderTest::readsReportNumbers()
{
    QFETCH(QByteArray, text);
    QFETCH(int, precision);
    QFETCH(char, separator);
    QFETCH(double, value);

    const std::optional<double> read =
        serverlink::readReportNumber(view(text), precision, separator);

    QVERIFY(read);
    QCOMPARE(*read, value);
}

void ReportReaderTest::rejectsTextsOutsideTheReportForm_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("precision");
    QTest::addColumn<char>("separator");

    QTest::newRow("empty") << QByteArray() << 6 << '.';
    QTest::newRow("a sign alone") << QByteArray("-") << 6 << '.';
    QTest::newRow("integer") << QByteArray("48") << 6 << '.';
    QTest::newRow("negative zero") << QByteArray("-0.0") << 6 << '.';
    QTest::newRow("leading zero") << QByteArray("01.0") << 6 << '.';
    QTest::newRow("nothing after the separator") << QByteArray("1.") << 6 << '.';
    QTest::newRow("nothing before the separator") << QByteArray(".5") << 6 << '.';
    QTest::newRow("two digits after the separator") << QByteArray("1.25") << 6 << '.';
    QTest::newRow("too many whole digits") << QByteArray("1000000.0") << 6 << '.';
    // With P whole digits only ".0" can follow, since such values are rounded to whole units.
    QTest::newRow("tenths with P whole digits") << QByteArray("123456.5") << 6 << '.';
    QTest::newRow("angle tenths with P whole digits") << QByteArray("12345.5") << 5 << '.';
    // The exponent form starts at 10^P, so at precision 6 its exponent is at least 6.
    QTest::newRow("exponent below the precision") << QByteArray("1.5E5") << 6 << '.';
    QTest::newRow("angle exponent below the precision") << QByteArray("1E4") << 5 << '.';
    // Before the E stands one non-zero digit, optionally followed by the separator and digits
    // without trailing zeros.
    QTest::newRow("two digits before the exponent") << QByteArray("10E6") << 6 << '.';
    QTest::newRow("zero before the exponent") << QByteArray("0E6") << 6 << '.';
    QTest::newRow("trailing zero before the exponent") << QByteArray("1.50E6") << 6 << '.';
    QTest::newRow("separator right before the exponent") << QByteArray("1.E6") << 6 << '.';
    QTest::newRow("too many digits") << QByteArray("1.234567E6") << 6 << '.';
    QTest::newRow("too many angle digits") << QByteArray("1.23456E5") << 5 << '.';
    QTest::newRow("exponent with a leading zero") << QByteArray("1E06") << 6 << '.';
    QTest::newRow("signed exponent") << QByteArray("1E+6") << 6 << '.';
    QTest::newRow("negative exponent") << QByteArray("1E-6") << 6 << '.';
    QTest::newRow("no exponent") << QByteArray("1.5E") << 6 << '.';
    QTest::newRow("nothing before the exponent") << QByteArray("-E6") << 6 << '.';
    QTest::newRow("lowercase exponent") << QByteArray("1e6") << 6 << '.';
    QTest::newRow("exponent beyond the floats") << QByteArray("1E39") << 6 << '.';
    // 3.40282E38 is the largest float written at precision 6, so 3.40283E38 lies beyond every
    // float.
    QTest::newRow("beyond the largest float") << QByteArray("3.40283E38") << 6 << '.';
    QTest::newRow("angle beyond the largest float") << QByteArray("3.4029E38") << 5 << '.';
    QTest::newRow("plus sign") << QByteArray("+1.0") << 6 << '.';
    QTest::newRow("two signs") << QByteArray("--1.0") << 6 << '.';
    QTest::newRow("leading space") << QByteArray(" 1.0") << 6 << '.';
    QTest::newRow("trailing space") << QByteArray("1.0 ") << 6 << '.';
    QTest::newRow("another separator") << QByteArray("1,0") << 6 << '.';
    // The reader refuses ';' even when it is passed as the separator.
    QTest::newRow("not a separator the client sends") << QByteArray("1;0") << 6 << ';';
    QTest::newRow("another precision") << QByteArray("1.0") << 7 << '.';
}

void ReportReaderTest::rejectsTextsOutsideTheReportForm()
{
    QFETCH(QByteArray, text);
    QFETCH(int, precision);
    QFETCH(char, separator);

    QVERIFY(!serverlink::readReportNumber(view(text), precision, separator));
}

void ReportReaderTest::acceptsExactlyWhatTheClientCanSend_data()
{
    QTest::addColumn<int>("precision");
    QTest::addColumn<char16_t>("separator");

    // The two precisions the lines use, with '.', ',' and a non-ASCII separator passed as its
    // encoded byte.
    QTest::newRow("X and Y") << 6 << u'.';
    QTest::newRow("angle") << 5 << u'.';
    QTest::newRow("X and Y, comma") << 6 << u',';
    QTest::newRow("angle, non-ASCII separator") << 5 << u'\u066B';
}

void ReportReaderTest::acceptsExactlyWhatTheClientCanSend()
{
    QFETCH(int, precision);
    QFETCH(char16_t, separator);

    const char sent = sentSeparator(separator);

    // Every short text over the characters of the form, and every text one edit away from what
    // the client sends for values at the form's edges and all over the float range.
    std::vector<std::string> texts = allTexts(std::string("01389-E") + sent, 5);
    const std::string editAlphabet = std::string("0123456789-E.,?") + sent;
    // Values either side of where rounding carries or the form changes: tenths to whole units,
    // whole units to the exponent form, and the largest float.
    std::vector<float> values{0.0f,
                              0.05f,
                              -0.05f,
                              9999.95f,
                              9999.96f,
                              99999.4f,
                              99999.6f,
                              99999.96f,
                              999999.4f,
                              999999.5f,
                              1e6f,
                              1.23456e6f,
                              std::numeric_limits<float>::max()};
    // A fixed seed repeats the same 300 values from run to run with the same standard library.
    std::mt19937 random(2026);
    for (int i = 0; i < 300; ++i)
        values.push_back(randomFloat(random));
    // Edits of each sent text reach texts just outside the form, such as a dropped separator or a
    // doubled digit.
    for (const float value : values)
        addEdits(texts, sentNumber(value, precision, separator), editAlphabet);

    for (const std::string &text : texts) {
        const std::optional<double> read = serverlink::readReportNumber(text, precision, sent);
        // Reader and formatter must agree on every text; a mismatch either way fails, and the
        // message says which way.
        if (read.has_value() != clientCanSend(text, precision, separator)) {
            QFAIL(qPrintable(QStringLiteral("\"%1\": %2")
                                 .arg(QString::fromStdString(text),
                                      read ? "accepted, but the client never sends it"
                                           : "rejected, but the client sends it")));
        }
        // An accepted text must read as exactly strtod's value of the written decimal.
        if (read && *read != decimalValue(text, sent)) {
            QFAIL(qPrintable(QStringLiteral("\"%1\" read as %2")
                                 .arg(QString::fromStdString(text))
                                 .arg(*read, 0, 'g', 17)));
        }
    }
}

void ReportReaderTest::readsBackWhatTheClientSends_data()
{
    QTest::addColumn<char16_t>("separator");
    QTest::addColumn<bool>("digitsOnly");

    // Digit-only player numbers make lines that split more than one way common, since the player's
    // last digits can pass for the kind digit and the start of X.
    QTest::newRow("point, digits") << u'.' << true;
    QTest::newRow("point, any text") << u'.' << false;
    QTest::newRow("comma, digits") << u',' << true;
    QTest::newRow("comma, any text") << u',' << false;
    QTest::newRow("non-ASCII separator, digits") << u'\u066B' << true;
    QTest::newRow("non-ASCII separator, any text") << u'\u066B' << false;
}

void ReportReaderTest::readsBackWhatTheClientSends()
{
    QFETCH(char16_t, separator);
    QFETCH(bool, digitsOnly);

    const char sent = sentSeparator(separator);
    // The expected value is the decimal the client writes, read back, not the float it started
    // from: 1234567.0f is sent as "1.23457E6" and read as 1234570.
    const auto sentValue = [separator, sent](float value, int precision) {
        return decimalValue(sentNumber(value, precision, separator), sent);
    };

    // Different seeds give the two kinds of rows different draws, and fixed seeds repeat them each
    // run.
    std::mt19937 random(digitsOnly ? 7 : 11);
    for (int i = 0; i < 20000; ++i) {
        const std::u16string player = randomPlayerNumber(random, digitsOnly);
        const bool shell = random() % 2;
        const float x = randomFloat(random);
        const float y = randomFloat(random);
        const float angle = randomFloat(random);
        const std::string line = serverlink::encodeText(
            serverlink::positionReportLine(player, shell ? u'1' : u'0', x, y, angle, separator));
        // The player number is encoded on its own too, giving the bytes the reader should return.
        const std::string sentPlayer = serverlink::encodeText(player);

        // The true player number is passed as the known one, so the reader must pick the right
        // split even for lines that read several ways; certainty is not checked here.
        const std::optional<serverlink::ReadReport> read = serverlink::readReport(line, sentPlayer);

        // Every field is compared exactly, the doubles with !=.
        if (!read || read->report.player != sentPlayer ||
            read->report.kind != (shell ? ReportKind::Shell : ReportKind::Tank) ||
            read->report.x != sentValue(x, 6) || read->report.y != sentValue(y, 6) ||
            read->report.angle != sentValue(angle, 5)) {
            QFAIL(qPrintable(
                QStringLiteral("\"%1\" read %2")
                    .arg(QString::fromStdString(line),
                         read ? QStringLiteral("as player \"%1\", %2 %3 %4;%5")
                                    .arg(QString::fromStdString(read->report.player))
                                    .arg(read->report.kind == ReportKind::Shell ? "shell" : "tank")
                                    .arg(read->report.x, 0, 'g', 17)
                                    .arg(read->report.y, 0, 'g', 17)
                                    .arg(read->report.angle, 0, 'g', 17)
                              : QStringLiteral("as no report"))));
        }
    }
}

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication and runs the slots.
QTEST_GUILESS_MAIN(ReportReaderTest)
#include "tst_report_reader.moc"
