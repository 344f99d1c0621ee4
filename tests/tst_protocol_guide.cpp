// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

// The guide for game server authors against the client's own code: every row of its example
// table is the line that the client sends for those values, and every report line that the guide
// shows anywhere is one of those rows.

#include "link/report_line/line_encoding.h"
#include "link/report_line/report.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <charconv>
#include <optional>

namespace {

const QString kTableHeader =
    QStringLiteral("| Player number | Kind | X | Y | Angle | Separator | Line |");

struct Example {
    QString player;
    QString kind;
    QString x, y, angle;
    QString separator;
    QString line;
};

QStringList guideLines()
{
    QFile guide(QStringLiteral(PROTOCOL_GUIDE_PATH));
    if (!guide.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(guide.readAll()).split(u'\n');
}

// A cell's text: the inside of a code span, "" for *empty*.
QString cellText(const QString &cell)
{
    const QString trimmed = cell.trimmed();
    if (trimmed == u"*empty*")
        return {};
    if (trimmed.size() >= 2 && trimmed.startsWith(u'`') && trimmed.endsWith(u'`'))
        return trimmed.mid(1, trimmed.size() - 2);
    return trimmed;
}

// The rows of the table under kTableHeader, up to the first line that is not a table row.
QList<Example> exampleRows(const QStringList &lines)
{
    QList<Example> rows;
    qsizetype at = lines.indexOf(kTableHeader);
    if (at < 0)
        return rows;
    for (at += 2; at < lines.size() && lines[at].startsWith(u'|'); ++at) {
        const QStringList cells = lines[at].split(u'|');
        // A row "| a | ... | g |" splits into an empty text, the seven cells and an empty text.
        if (cells.size() != 9)
            return {};
        rows.append({cellText(cells[1]), cellText(cells[2]), cellText(cells[3]), cellText(cells[4]),
                     cellText(cells[5]), cellText(cells[6]), cellText(cells[7])});
    }
    return rows;
}

// The float nearest to a decimal, as the client holds its positions and angles.
std::optional<float> nearestFloat(const QString &decimal)
{
    const QByteArray text = decimal.toLatin1();
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The line that reaches the server, without its CR LF.
QString lineOnTheWire(const Example &example, float x, float y, float angle)
{
    return QString::fromLatin1(serverlink::encodeText(serverlink::positionReportLine(
        example.player.toStdU16String(), example.kind.front().unicode(), x, y, angle,
        example.separator.front().unicode())));
}

} // namespace

class ProtocolGuideTest : public QObject {
    Q_OBJECT

private slots:
    void everyExampleIsTheClientsLine_data();
    void everyExampleIsTheClientsLine();
    void everyReportLineShownIsAnExample();
};

void ProtocolGuideTest::everyExampleIsTheClientsLine_data()
{
    QTest::addColumn<Example>("example");
    const QList<Example> rows = exampleRows(guideLines());
    QVERIFY2(!rows.isEmpty(), "no example table with the header " + kTableHeader.toUtf8());
    for (const Example &example : rows) {
        QTest::addRow("%s (player \"%s\")", qPrintable(example.line), qPrintable(example.player))
            << example;
    }
}

void ProtocolGuideTest::everyExampleIsTheClientsLine()
{
    QFETCH(Example, example);
    QVERIFY(example.kind == u"0" || example.kind == u"1");
    QCOMPARE(example.separator.size(), 1);
    const std::optional<float> x = nearestFloat(example.x);
    const std::optional<float> y = nearestFloat(example.y);
    const std::optional<float> angle = nearestFloat(example.angle);
    QVERIFY(x && y && angle);
    QCOMPARE(lineOnTheWire(example, *x, *y, *angle), example.line);
}

void ProtocolGuideTest::everyReportLineShownIsAnExample()
{
    const QStringList lines = guideLines();
    QStringList examples;
    for (const Example &example : exampleRows(lines))
        examples.append(example.line);
    QVERIFY(!examples.isEmpty());

    // A code span that holds one space and then a ";", as a report line does.
    const QRegularExpression reportLine(QStringLiteral("`([^` ]+ [^` ;]+;[^` ]+)`"));
    for (const QString &line : lines) {
        for (const QRegularExpressionMatch &match : reportLine.globalMatch(line)) {
            QVERIFY2(examples.contains(match.captured(1)),
                     qPrintable("shown but not in the example table: " + match.captured(1)));
        }
    }
}

QTEST_APPLESS_MAIN(ProtocolGuideTest)
#include "tst_protocol_guide.moc"
