// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "link/report_line/format_settings.h"
#include "link/system_decimal_symbol.h"

#include <QtTest>

namespace {

// Sets the variable, or removes it when the value is empty.
void setVariable(const char *name, const QByteArray &value)
{
    // Unsetting, rather than setting an empty value, makes rows such as "nothing set" truly leave
    // the variable out.
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value);
}

} // namespace

class DecimalSeparatorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void takesOneUtf16UnitElseAPoint_data();
    void takesOneUtf16UnitElseAPoint();
    void readsTheNumericSettingsOfTheEnvironment_data();
    void readsTheNumericSettingsOfTheEnvironment();
};

void DecimalSeparatorTest::initTestCase()
{
    // The locales that the build compiled, in place of the machine's.
    qputenv("LOCPATH", TEST_LOCALE_PATH);
}

// Exactly one UTF-16 unit is taken as the separator. An empty text, two characters or a surrogate
// pair all fall back to a point.
void DecimalSeparatorTest::takesOneUtf16UnitElseAPoint_data()
{
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<char16_t>("separator");

    QTest::newRow("point") << "." << u'.';
    QTest::newRow("comma") << "," << u',';
    QTest::newRow("Arabic decimal separator") << QStringLiteral("\u066B") << u'\u066B';
    QTest::newRow("empty") << "" << u'.';
    QTest::newRow("two characters") << ".," << u'.';
    // This is a single character outside the BMP, stored as two UTF-16 units, so the one-unit rule
    // rejects it.
    QTest::newRow("one character of two UTF-16 units") << QStringLiteral("\U0001D7CE") << u'.';
}

void DecimalSeparatorTest::takesOneUtf16UnitElseAPoint()
{
    QFETCH(QString, symbol);
    QFETCH(char16_t, separator);

    QCOMPARE(serverlink::decimalSeparatorFor(symbol.toStdU16String()), separator);
}

// Each row sets LC_ALL, LC_NUMERIC and LANG, with an empty value meaning unset. LC_ALL wins over
// LC_NUMERIC, which wins over LANG.
void DecimalSeparatorTest::readsTheNumericSettingsOfTheEnvironment_data()
{
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcNumeric");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<char16_t>("separator");

    QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << "." << u'.';
    QTest::newRow("C") << QByteArray("C") << QByteArray() << QByteArray() << "." << u'.';
    QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8") << QByteArray() << QByteArray() << "."
                             << u'.';
    QTest::newRow("de_DE.UTF-8") << QByteArray("de_DE.UTF-8") << QByteArray() << QByteArray() << ","
                                 << u',';
    QTest::newRow("de_DE.utf8, the codeset as the C library spells it")
        << QByteArray("de_DE.utf8") << QByteArray() << QByteArray() << "," << u',';
    QTest::newRow("ru_RU.UTF-8") << QByteArray("ru_RU.UTF-8") << QByteArray() << QByteArray() << ","
                                 << u',';
    QTest::newRow("en_US.UTF-8") << QByteArray("en_US.UTF-8") << QByteArray() << QByteArray() << "."
                                 << u'.';
    QTest::newRow("ar_SA.UTF-8") << QByteArray("ar_SA.UTF-8") << QByteArray() << QByteArray() << "."
                                 << u'.';
    QTest::newRow("ps_AF.UTF-8: two bytes in UTF-8, one UTF-16 unit")
        << QByteArray("ps_AF.UTF-8") << QByteArray() << QByteArray() << QStringLiteral("\u066B")
        << u'\u066B';
    QTest::newRow("LANG alone") << QByteArray() << QByteArray() << QByteArray("de_DE.UTF-8") << ","
                                << u',';
    QTest::newRow("LC_NUMERIC over LANG")
        << QByteArray() << QByteArray("de_DE.UTF-8") << QByteArray("en_US.UTF-8") << "," << u',';
    QTest::newRow("LC_ALL over LC_NUMERIC and LANG")
        << QByteArray("ru_RU.UTF-8") << QByteArray("en_US.UTF-8") << QByteArray("en_US.UTF-8")
        << "," << u',';
    // An uninstalled locale reads as an empty symbol and a point. The next row shows that an
    // uninstalled LC_ALL is not passed over in favour of an installed LANG.
    QTest::newRow("not installed")
        << QByteArray("xx_XX.UTF-8") << QByteArray() << QByteArray() << "" << u'.';
    QTest::newRow("LC_ALL not installed, LANG installed")
        << QByteArray("xx_XX.UTF-8") << QByteArray() << QByteArray("de_DE.UTF-8") << "" << u'.';
}

void DecimalSeparatorTest::readsTheNumericSettingsOfTheEnvironment()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcNumeric);
    QFETCH(QByteArray, lang);
    QFETCH(QString, symbol);
    QFETCH(char16_t, separator);
    // All three variables are set or unset on every row, so no row inherits another's environment.
    setVariable("LC_ALL", lcAll);
    setVariable("LC_NUMERIC", lcNumeric);
    setVariable("LANG", lang);

    // The symbol is read once. It is checked both as read and as the separator chosen from it,
    // which covers the two-byte UTF-8 case ending as one unit.
    const std::u16string read = serverlink::systemDecimalSymbol();

    QCOMPARE(QString::fromStdU16String(read), symbol);
    QCOMPARE(serverlink::decimalSeparatorFor(read), separator);
}

QTEST_APPLESS_MAIN(DecimalSeparatorTest)
#include "tst_decimal_separator.moc"
