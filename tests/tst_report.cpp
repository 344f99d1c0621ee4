// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "allocation_count.h"
#include "link/report_line/format_settings.h"
#include "link/report_line/report.h"
#include "reference_report_number.h"

#include <QtTest>
#include <algorithm>
#include <bit>
#include <cfenv>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Checks how the client writes report numbers and position lines: fixed rows give exact expected
// texts, a reference formatter is compared over a large sample of floats, and that sample must
// format the same under each of the other three standard rounding modes and under a C locale whose
// decimal point is a comma. initTestCase builds the sample once into sample_, and Qt Test runs it
// before any test, so the sample-driven tests can rely on it. The helpers build the sample by
// stepping IEEE-754 bit patterns, where kSignBit is the sign bit and kLargestFiniteBits the
// pattern of the largest finite float.
constexpr std::uint32_t kSignBit = 0x8000'0000;
constexpr std::uint32_t kLargestFiniteBits = 0x7F7F'FFFF;

// fromUtf16 takes a pointer and a length, so the view need not end in a null unit.
QString toQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

std::u16string reportNumber(float value, int precision, char16_t separator = u'.')
{
    // Copying the view into an owned std::u16string gives a value that can be stored in vectors
    // and compared later.
    return std::u16string(serverlink::reportNumberText(value, precision, separator).view());
}

// The float nearest to a decimal, or nothing when that lies beyond the float range.
std::optional<float> nearestFloat(const std::string &decimal)
{
    float value = 0;
    const std::from_chars_result parsed =
        std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
    // from_chars reports result_out_of_range for a decimal outside the float range and
    // invalid_argument for text that is not a number; both give nothing here.
    if (parsed.ec != std::errc{})
        return std::nullopt;
    return value;
}

// Both signs of every finite float within `ulps` steps of |centre|.
void addNeighbourhood(std::vector<float> &sample, float centre, int ulps)
{
    // Clearing the sign bit gives the magnitude's pattern, and for non-negative floats the pattern
    // grows with the value, so adding or subtracting one moves to the next or previous float. The
    // 64-bit type lets centreBits - ulps go below zero without wrapping.
    const auto centreBits =
        static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(centre) & ~kSignBit);
    for (std::int64_t bits = centreBits - ulps; bits <= centreBits + ulps; ++bits) {
        // Patterns below zero and those above kLargestFiniteBits (infinity and NaN) are skipped:
        // around 0.0f with ulps 1000 only patterns 0 to 1000 are added, that is both zeros and the
        // 1000 smallest subnormals of each sign.
        if (bits >= 0 && bits <= kLargestFiniteBits) {
            sample.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
            sample.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(bits) | kSignBit));
        }
    }
}

// Both signs of the floats around (units + 1/2) * 10^unitExponent, where rounding to that unit
// turns from down to up.
void addAroundHalfway(std::vector<float> &sample, std::int64_t units, int unitExponent)
{
    // (2 * units + 1) * 5 e (unitExponent - 1) is (units + 1/2) * 10^unitExponent written without
    // a fraction: units 12 and unitExponent -1 give "125e-2", that is 1.25, halfway between 1.2
    // and 1.3.
    const std::string halfway =
        std::to_string((2 * units + 1) * 5) + "e" + std::to_string(unitExponent - 1);
    // Past the largest float there is nothing to add.
    if (const std::optional<float> nearest = nearestFloat(halfway))
        addNeighbourhood(sample, *nearest, 4);
}

// Values all across the float range, and crowded where the form is easiest to get wrong: around
// powers of ten and around the halfway points where rounding goes one way or the other.
std::vector<float> comparisonSample()
{
    std::vector<float> sample;

    // An odd stride reaches every low significand bit and every exponent, subnormals included.
    for (std::uint64_t pattern = 0; pattern <= 0xFFFF'FFFF; pattern += 4099) {
        // The 64-bit counter lets the loop end once pattern passes 0xFFFF'FFFF, which a 32-bit
        // counter never could; below that bound the cast keeps the value unchanged.
        const auto bits = static_cast<std::uint32_t>(pattern);
        // Masking the sign before comparing skips infinities and NaNs of both signs.
        if ((bits & ~kSignBit) <= kLargestFiniteBits)
            sample.push_back(std::bit_cast<float>(bits));
    }
    // Denser where the game's coordinates and angles are: 0.05 up to 4096.
    for (std::uint32_t bits = std::bit_cast<std::uint32_t>(0.05f);
         bits < std::bit_cast<std::uint32_t>(4096.0f); bits += 1009) {
        // Stepping the pattern walks the positive floats upward from 0.05; setting the sign bit
        // adds the matching negative value.
        sample.push_back(std::bit_cast<float>(bits));
        sample.push_back(std::bit_cast<float>(bits | kSignBit));
    }

    // Both zeros and the smallest subnormals, which all round to "0.0", written without a sign.
    addNeighbourhood(sample, 0.0f, 1000);
    addNeighbourhood(sample, std::bit_cast<float>(0x0080'0000u), 500);
    // The top of the range, where the exponent form reaches its largest exponent, as in 3.40282E38
    // at precision 6.
    addNeighbourhood(sample, std::bit_cast<float>(kLargestFiniteBits), 1000);
    // Each power of ten across the float range, where the number of digits before the separator
    // changes.
    for (int exponent = -45; exponent <= 38; ++exponent)
        addNeighbourhood(sample, *nearestFloat("1e" + std::to_string(exponent)), 1000);

    // Every tenths halfway point up to 400, where the odd quarters are exact ties.
    for (std::int64_t units = 0; units < 4000; ++units)
        addAroundHalfway(sample, units, -1);
    // For each precision, the halfway points of every place its rounding can end on: the
    // carries into a new digit, the smallest unit counts, and a fixed pseudo-random spread.
    std::mt19937_64 random(20240613);
    // fullCount becomes 10^precision, the number of digit strings of that length; up to precision
    // 9 it stays far inside int64.
    std::int64_t fullCount = 1;
    for (int precision = 1; precision <= 9; ++precision) {
        fullCount *= 10;
        // unitExponent is the power of ten of the last rounded digit, from tenths upward; the
        // bound keeps 10^(precision + unitExponent) at most 10^39, just past the largest float, so
        // at precision 6 it runs up to 33.
        for (int unitExponent = -1; unitExponent + precision <= 39; ++unitExponent) {
            // At the tenths place counts start at zero so values below one are included; elsewhere
            // they start at fullCount / 10 so the rounded value has exactly precision digits,
            // 100000 to 999999 at precision 6.
            const std::int64_t lowest = unitExponent < 0 ? 0 : fullCount / 10;
            // Twenty counts from each end, or all when fewer exist: precision 1 at tenths has
            // counts 0 to 9, so edge is 10 and the two calls below cover each count twice.
            const std::int64_t edge = std::min<std::int64_t>(20, fullCount - lowest);
            for (std::int64_t offset = 0; offset < edge; ++offset) {
                addAroundHalfway(sample, lowest + offset, unitExponent);
                // Counts near fullCount - 1 put the halfway point where rounding up carries into a
                // new digit, such as 999999.5 at precision 6 and unitExponent 0.
                addAroundHalfway(sample, fullCount - 1 - offset, unitExponent);
            }
            // The seeded engine repeats the same draws from run to run with the same standard
            // library.
            std::uniform_int_distribution<std::int64_t> anyCount(lowest, fullCount - 1);
            for (int draw = 0; draw < 200; ++draw)
                addAroundHalfway(sample, anyCount(random), unitExponent);
        }
    }
    return sample;
}

// Formats the sample twice, once as usual and once between change() and restore(), in blocks
// so that the conditions change only now and then; fails at the first difference.
void compareUnderChangedConditions(const std::vector<float> &sample,
                                   const std::function<void()> &change,
                                   const std::function<void()> &restore)
{
    constexpr std::size_t kBlockSize = 4096;
    // Both vectors keep their full size; in each block only the first count entries are written
    // and compared.
    std::vector<std::u16string> usual(kBlockSize);
    std::vector<std::u16string> changed(kBlockSize);
    // Precision 6 is what position lines use for X and Y, precision 5 what they use for the angle.
    for (const int precision : {5, 6}) {
        for (std::size_t start = 0; start < sample.size(); start += kBlockSize) {
            // The last block may be shorter than kBlockSize.
            const std::size_t count = std::min(kBlockSize, sample.size() - start);
            for (std::size_t i = 0; i < count; ++i)
                usual[i] = reportNumber(sample[start + i], precision);
            change();
            for (std::size_t i = 0; i < count; ++i)
                changed[i] = reportNumber(sample[start + i], precision);
            // restore() runs before any comparison, so a QFAIL, which returns at once, never
            // leaves the changed condition in place for later tests.
            restore();
            for (std::size_t i = 0; i < count; ++i) {
                if (changed[i] != usual[i]) {
                    // Nine significant digits tell any two floats apart, so the message names the
                    // exact failing value.
                    QFAIL(qPrintable(QStringLiteral("%1 at precision %2: %3, usually %4")
                                         .arg(double(sample[start + i]), 0, 'g', 9)
                                         .arg(precision)
                                         .arg(toQString(changed[i]), toQString(usual[i]))));
                }
            }
        }
    }
}

} // namespace

// Qt Test runs each private slot as a test in declaration order, after initTestCase; a slot ending
// in _data supplies the rows that its namesake reads with QFETCH.
class ReportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void formatsNumbers_data();
    void formatsNumbers();
    void writesTheGivenSeparator_data();
    void writesTheGivenSeparator();
    void takesTheSeparatorOfTheFormatSettings();
    void buildsPositionLines_data();
    void buildsPositionLines();
    void buildsALineWithOneAllocation();
    void agreesWithTheReference_data();
    void agreesWithTheReference();
    void ignoresTheRoundingMode_data();
    void ignoresTheRoundingMode();
    void ignoresACLocaleWithADecimalComma();

private:
    // The comparison sample, filled once and only read by agreesWithTheReference and the two tests
    // that change conditions.
    std::vector<float> sample_;
};

void ReportTest::initTestCase()
{
    sample_ = comparisonSample();
}

// The rows pin the form: below 10^(P-1) a value is rounded to tenths, below 10^P to whole units
// written with ".0", and from there on it is one digit, the separator, up to P-1 more digits
// without trailing zeros, then E and the exponent. Ties go away from zero, judged on the float's
// stored value, and a result of zero has no sign.
void ReportTest::formatsNumbers_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0f << 6 << "0.0";
    QTest::newRow("negative zero") << -0.0f << 6 << "0.0";
    QTest::newRow("tie away from zero") << 12.25f << 6 << "12.3";
    QTest::newRow("negative tie away from zero") << -12.25f << 6 << "-12.3";
    QTest::newRow("below one") << 0.75f << 6 << "0.8";
    QTest::newRow("0.15 is stored above the tie") << 0.15f << 6 << "0.2";
    QTest::newRow("0.35 is stored below the tie") << 0.35f << 6 << "0.3";
    QTest::newRow("0.95 is stored below the tie") << 0.95f << 6 << "0.9";
    QTest::newRow("negative rounding to zero") << -0.04f << 6 << "0.0";
    QTest::newRow("just below 0.05") << std::nextafter(0.05f, 0.0f) << 6 << "0.0";
    QTest::newRow("-0.05 is stored above the tie") << -0.05f << 6 << "-0.1";
    QTest::newRow("smallest subnormal") << std::bit_cast<float>(1u) << 6 << "0.0";
    QTest::newRow("tenths below 10^5") << 12345.67f << 6 << "12345.7";
    QTest::newRow("carry at tenths") << 99999.96f << 6 << "100000.0";
    QTest::newRow("whole units") << 123456.7f << 6 << "123457.0";
    QTest::newRow("whole units, no carry") << 999999.375f << 6 << "999999.0";
    // 999999.5 rounds to 1000000 whole units, which reaches 10^6, so it moves to the exponent form
    // as a bare "1E6".
    QTest::newRow("carry into the exponent form") << 999999.5f << 6 << "1E6";
    QTest::newRow("negative carry into the exponent form") << -999999.5f << 6 << "-1E6";
    QTest::newRow("exponent form") << 1234567.0f << 6 << "1.23457E6";
    QTest::newRow("negative exponent form") << -1234567.0f << 6 << "-1.23457E6";
    QTest::newRow("exact tie in the exponent form") << 1234565.0f << 6 << "1.23457E6";
    QTest::newRow("exponent form, trailing zeros dropped") << 1200000.0f << 6 << "1.2E6";
    QTest::newRow("exponent 7") << 12345678.0f << 6 << "1.23457E7";
    QTest::newRow("largest float") << std::bit_cast<float>(kLargestFiniteBits) << 6 << "3.40282E38";
    QTest::newRow("angle") << 45.0f << 5 << "45.0";
    QTest::newRow("angle just below the tie") << 359.94998f << 5 << "359.9";
    QTest::newRow("angle rounding up") << 359.96f << 5 << "360.0";
    QTest::newRow("full turn") << 360.0f << 5 << "360.0";
    QTest::newRow("tenths end below 10^4") << 9999.96f << 5 << "10000.0";
    QTest::newRow("whole units at precision 5") << 12345.6f << 5 << "12346.0";
    QTest::newRow("exponent form at precision 5") << 100000.0f << 5 << "1E5";
    QTest::newRow("rounded exponent form at precision 5") << 123456.7f << 5 << "1.2346E5";
    QTest::newRow("negative exponent form at precision 5") << -123456.7f << 5 << "-1.2346E5";
    QTest::newRow("largest float at precision 5")
        << std::bit_cast<float>(kLargestFiniteBits) << 5 << "3.4028E38";
}

void ReportTest::formatsNumbers()
{
    QFETCH(float, value);
    QFETCH(int, precision);
    QFETCH(QString, text);

    // No separator is passed, so the default '.' applies.
    QCOMPARE(toQString(reportNumber(value, precision)), text);
}

// The exponent form keeps its 'E' whatever the separator, and drops the separator when nothing
// follows the first digit, as in "1E6".
void ReportTest::writesTheGivenSeparator_data()
{
    QTest::addColumn<char16_t>("separator");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("comma, zero") << u',' << 0.0f << "0,0";
    QTest::newRow("comma, negative zero") << u',' << -0.0f << "0,0";
    QTest::newRow("comma, rounded to zero") << u',' << -0.04f << "0,0";
    QTest::newRow("comma, tenths") << u',' << -12.25f << "-12,3";
    QTest::newRow("comma, whole units") << u',' << 123456.7f << "123457,0";
    QTest::newRow("comma, exponent form") << u',' << 1234567.0f << "1,23457E6";
    QTest::newRow("comma, exponent form without fraction") << u',' << 1000000.0f << "1E6";
    QTest::newRow("Arabic, tenths") << u'\u066B' << 12.25f << QStringLiteral("12\u066B3");
    QTest::newRow("Arabic, zero") << u'\u066B' << 0.0f << QStringLiteral("0\u066B0");
    QTest::newRow("Arabic, exponent form")
        << u'\u066B' << -1234567.0f << QStringLiteral("-1\u066B23457E6");
}

void ReportTest::writesTheGivenSeparator()
{
    QFETCH(char16_t, separator);
    QFETCH(float, value);
    QFETCH(QString, text);

    QCOMPARE(toQString(reportNumber(value, 6, separator)), text);
}

void ReportTest::takesTheSeparatorOfTheFormatSettings()
{
    // FormatSettings is global state that FormatReportNumber and BuildPositionReport both follow;
    // it is set back to '.' before the QCOMPAREs, since a failing QCOMPARE returns at once and
    // would otherwise leave the comma for later tests.
    serverlink::FormatSettings.DecimalSeparator = u',';
    const std::u16string number = serverlink::FormatReportNumber(-12.25f, 6);
    // Player "1" and kind digit '0' run straight into X, giving "1048,0".
    const std::u16string line = serverlink::BuildPositionReport(u"1", u'0', 48.0f, 246.0f, 0.0f);
    serverlink::FormatSettings.DecimalSeparator = u'.';

    QCOMPARE(toQString(number), "-12,3");
    QCOMPARE(toQString(line), "1048,0 246,0;0,0");
}

// A line is the player number, the kind digit, X, a space, Y, ';' and the angle, with nothing
// between the first three, so "10-2.0" is player 1, kind 0, X -2.0. The player number is copied as
// it stands, whatever it contains.
void ReportTest::buildsPositionLines_data()
{
    QTest::addColumn<QString>("playerNumber");
    QTest::addColumn<char16_t>("kindDigit");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<float>("angle");
    QTest::addColumn<char16_t>("separator");
    QTest::addColumn<QString>("line");

    QTest::newRow("tank at the start")
        << "1" << u'0' << 48.0f << 246.0f << 0.0f << u'.' << "1048.0 246.0;0.0";
    QTest::newRow("empty player number")
        << "" << u'0' << 48.0f << 246.0f << 0.0f << u'.' << "048.0 246.0;0.0";
    QTest::newRow("two-digit player number")
        << "12" << u'0' << 48.0f << 246.0f << 0.0f << u'.' << "12048.0 246.0;0.0";
    QTest::newRow("first tick at heading 45")
        << "1" << u'0' << 55.071067810058594f << 248.92892456054688f << 45.0f << u'.'
        << "1055.1 248.9;45.0";
    QTest::newRow("left of the field")
        << "1" << u'0' << -2.0f << 256.0f << 270.0f << u'.' << "10-2.0 256.0;270.0";
    QTest::newRow("shell") << "1" << u'1' << 48.0f << 216.0f << 0.0f << u'.' << "1148.0 216.0;0.0";
    QTest::newRow("shell above the field")
        << "1" << u'1' << 48.0f << -14.0f << 0.0f << u'.' << "1148.0 -14.0;0.0";
    QTest::newRow("decimal comma")
        << "1" << u'0' << 48.0f << 246.0f << 0.0f << u',' << "1048,0 246,0;0,0";
    // At precision 6 123456.7 stays in whole units, while at the angle's precision 5 it is already
    // in the exponent form.
    QTest::newRow("angle at its own precision")
        << "1" << u'0' << 123456.7f << 123456.7f << 123456.7f << u'.'
        << "10123457.0 123457.0;1.2346E5";
    QTest::newRow("player number with ';' and spaces")
        << " 1;2 " << u'0' << 48.0f << 246.0f << 0.0f << u'.' << " 1;2 048.0 246.0;0.0";
    QTest::newRow("Cyrillic player number")
        << QStringLiteral("Игрок") << u'0' << 48.0f << 246.0f << 0.0f << u'.'
        << QStringLiteral("Игрок048.0 246.0;0.0");
    QTest::newRow("player number outside the BMP")
        << QStringLiteral("\U0001F600") << u'0' << 48.0f << 246.0f << 0.0f << u'.'
        << QStringLiteral("\U0001F600048.0 246.0;0.0");
}

void ReportTest::buildsPositionLines()
{
    QFETCH(QString, playerNumber);
    QFETCH(char16_t, kindDigit);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(float, angle);
    QFETCH(char16_t, separator);
    QFETCH(QString, line);

    // toStdU16String keeps the QString's UTF-16 units, so the surrogate pair of the last row
    // reaches positionReportLine unchanged.
    QCOMPARE(toQString(serverlink::positionReportLine(playerNumber.toStdU16String(), kindDigit, x,
                                                      y, angle, separator)),
             line);
}

void ReportTest::buildsALineWithOneAllocation()
{
    // Long enough that neither the player number nor the line fits in a string's own storage.
    const std::u16string playerNumber(40, u'7');
    // The player number is allocated before this count, so only allocations made while building
    // the line are counted.
    const std::size_t before = support::allocationCount();

    const std::u16string line =
        serverlink::BuildPositionReport(playerNumber, u'0', -1.2345678e38f, -123456.7f, -359.96f);

    // Exactly one allocation, the returned line; formatting the three numbers adds none of its
    // own.
    QCOMPARE(support::allocationCount() - before, std::size_t{1});
    QCOMPARE(toQString(line), QString(40, u'7') + "0-1.23457E38 -123457.0;-360.0");
}

void ReportTest::agreesWithTheReference_data()
{
    QTest::addColumn<int>("precision");
    QTest::addColumn<char16_t>("separator");
    QTest::addColumn<int>("step");

    // step thins the sample: every value for the two precisions the lines use, every fourth with
    // the Arabic separator and every eighth for the others.
    QTest::newRow("X and Y") << 6 << u'.' << 1;
    QTest::newRow("angle") << 5 << u'.' << 1;
    QTest::newRow("X and Y, Arabic separator") << 6 << u'\u066B' << 4;
    for (const int precision : {1, 2, 3, 4, 7, 8, 9})
        QTest::addRow("precision %d", precision) << precision << u'.' << 8;
}

void ReportTest::agreesWithTheReference()
{
    QFETCH(int, precision);
    QFETCH(char16_t, separator);
    QFETCH(int, step);

    // Only the first mismatch is reported, since QFAIL returns from the test.
    for (std::size_t i = 0; i < sample_.size(); i += step) {
        const float value = sample_[i];
        const std::u16string text = reportNumber(value, precision, separator);
        const std::u16string expected = support::referenceReportNumber(value, precision, separator);
        if (text != expected) {
            // The bit pattern, as eight zero-padded hex digits, identifies the float exactly.
            QFAIL(qPrintable(QStringLiteral("%1 (bits %2): %3, reference %4")
                                 .arg(double(value), 0, 'g', 9)
                                 .arg(std::bit_cast<std::uint32_t>(value), 8, 16, QChar(u'0'))
                                 .arg(toQString(text), toQString(expected))));
        }
    }
}

void ReportTest::ignoresTheRoundingMode_data()
{
    QTest::addColumn<int>("roundingMode");

    // FE_TONEAREST is the usual mode and the baseline, so only the other three modes are rows.
    QTest::newRow("upward") << FE_UPWARD;
    QTest::newRow("downward") << FE_DOWNWARD;
    QTest::newRow("toward zero") << FE_TOWARDZERO;
}

void ReportTest::ignoresTheRoundingMode()
{
    QFETCH(int, roundingMode);

    // Each row's mode holds only while the changed results are produced, then FE_TONEAREST is set
    // again.
    compareUnderChangedConditions(
        sample_, [roundingMode] { std::fesetround(roundingMode); },
        [] { std::fesetround(FE_TONEAREST); });
}

void ReportTest::ignoresACLocaleWithADecimalComma()
{
    // The build's own de_DE.UTF-8, in place of whatever the machine has.
    qputenv("LOCPATH", TEST_LOCALE_PATH);
    // setlocale's returned string may be overwritten by the next call, so the current name is
    // copied before switching.
    const std::string current = std::setlocale(LC_ALL, nullptr);
    // A locale that cannot be loaded fails here, instead of the comparison running under the usual
    // locale and passing.
    QVERIFY(std::setlocale(LC_ALL, "de_DE.UTF-8"));
    // The comparison only means something if the locale really uses ',' as its decimal point.
    QCOMPARE(std::localeconv()->decimal_point, ",");
    // Switched back so that the usual results are formatted under the original locale.
    std::setlocale(LC_ALL, current.c_str());

    // The restore lambda captures current by reference, which lives until this call returns.
    compareUnderChangedConditions(
        sample_, [] { std::setlocale(LC_ALL, "de_DE.UTF-8"); },
        [&current] { std::setlocale(LC_ALL, current.c_str()); });
}

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication and runs the slots.
QTEST_GUILESS_MAIN(ReportTest)
#include "tst_report.moc"
