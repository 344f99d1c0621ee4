// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "web/hello_json.h"

#include "core/field_geometry.h"
#include "game/palette.h"
#include "views/colour_names.h"
#include "views/field_look.h"
#include "views/join_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace web {

namespace {

// Written as "#rrggbb" with two lowercase hex digits a channel, each padded with a zero: red 255,
// green 8, blue 0 gives "#ff0800".
QJsonValue colourValue(core::Rgb rgb)
{
    return QStringLiteral("#%1%2%3")
        .arg(rgb.red, 2, 16, QLatin1Char('0'))
        .arg(rgb.green, 2, 16, QLatin1Char('0'))
        .arg(rgb.blue, 2, 16, QLatin1Char('0'));
}

QJsonArray sizeValue(core::BoxSize box)
{
    return {box.width, box.height};
}

// Kept in order, each text read as UTF-8 by QString::fromStdString; an empty vector gives an empty
// array.
QJsonArray textsValue(const std::vector<std::string> &texts)
{
    QJsonArray array;
    for (const std::string &text : texts)
        array.append(QString::fromStdString(text));
    return array;
}

// With its quiet zone, so that the page draws the rows as they are.
QJsonArray qrValue(const views::QrCode &qr)
{
    QJsonArray rows;
    // A code of size 0 gives no rows at all, rather than a square of quiet zone alone.
    if (qr.size == 0)
        return rows;
    // The code's side plus the quiet zone on both sides: with a zone of 4, a 21-module code gives
    // 29 rows of 29 characters.
    const int side = qr.size + 2 * views::kQrQuietZone;
    const QString light(side, QLatin1Char('0'));
    // y runs from the zone above, through the code's rows, to the zone below; rows outside the
    // code stay all "0".
    for (int y = -views::kQrQuietZone; y < qr.size + views::kQrQuietZone; ++y) {
        QString row = light;
        // Only the code's own rows get dark modules, shifted by the zone, so that module x lands
        // at character x + kQrQuietZone.
        if (y >= 0 && y < qr.size)
            for (int x = 0; x < qr.size; ++x)
                if (qr.isDark(x, y))
                    row[x + views::kQrQuietZone] = QLatin1Char('1');
        rows.append(row);
    }
    return rows;
}

// The same in every hello of this run of the program, and most likely another in the next: a page
// that connects again tells a server that restarted from one that it only lost for a while.
qint64 runNumber()
{
    // A function-local static, drawn once from the system's random source at the first call and
    // kept for the rest of the run; below 2^52, so it stays within the integers that a double, and
    // so a JavaScript number, holds exactly.
    static const qint64 number = QRandomGenerator::system()->bounded(qint64(1) << 52);
    return number;
}

} // namespace

// Builds one object, {"hello": {...}}, from the game's constants, the join information and the
// sheet's cell, and writes it as one line of JSON.
QString helloText(const views::JoinInfo &join, const views::QrCode &qr, QSize tankCell)
{
    QJsonArray players;
    QJsonArray names;
    // Both arrays get one entry a palette colour, in the palette's order, so a colour's hex and
    // its name share an index.
    for (std::size_t colour = 0; colour < game::kPlayerColours.size(); ++colour) {
        players.append(colourValue(game::kPlayerColours[colour]));
        names.append(views::colourName(int(colour)));
    }
    const QJsonObject colours{
        {QStringLiteral("field"), colourValue(core::kFieldGrey)},
        {QStringLiteral("surround"), colourValue(views::kSurroundRgb)},
        {QStringLiteral("edge"), colourValue(views::kEdgeRgb)},
        {QStringLiteral("leaver"), colourValue(views::kLeaverRgb)},
        {QStringLiteral("players"), players},
        {QStringLiteral("names"), names},
    };
    const QJsonObject look{
        {QStringLiteral("edgeWidth"), views::kEdgeWidth},
        {QStringLiteral("boxReach"), views::kBoxReach},
        {QStringLiteral("ringRadius"), views::kHitRingRadius},
        {QStringLiteral("ringWidth"), views::kHitRingWidth},
        {QStringLiteral("markerRadius"), views::kMarkerRadius},
        {QStringLiteral("labelGap"), views::kLabelGap},
        {QStringLiteral("labelSize"), views::kLabelSize},
        {QStringLiteral("longestLabel"), views::kLongestLabel},
        {QStringLiteral("labelsTurnLeftAt"), views::kLabelsTurnLeftAt},
        {QStringLiteral("labelNudges"), views::kMostLabelNudges},
        {QStringLiteral("burstOuter"), views::kBurstOuterRadius},
        {QStringLiteral("burstInner"), views::kBurstInnerRadius},
        {QStringLiteral("burstCore"), views::kBurstCoreRadius},
        {QStringLiteral("burstRays"), views::kBurstRays},
    };
    // The headline, port note and page text are worded by views::joinTexts from the same JoinInfo
    // whose addresses and port go beside them.
    const views::JoinTexts texts = views::joinTexts(join);
    const QJsonObject joinValue{
        {QStringLiteral("addresses"), textsValue(join.addresses)},
        {QStringLiteral("port"), join.port},
        {QStringLiteral("pages"), textsValue(join.pageAddresses)},
        {QStringLiteral("qr"), qrValue(qr)},
        {QStringLiteral("headline"), texts.headline},
        {QStringLiteral("portNote"), texts.portNote},
        {QStringLiteral("page"), texts.page},
    };
    // Every size goes as [width, height], as sizeValue writes the boxes.
    const QJsonObject hello{
        {QStringLiteral("field"), QJsonArray{core::kFieldWidth, core::kFieldHeight}},
        {QStringLiteral("tankBox"), sizeValue(core::kTankBox)},
        {QStringLiteral("shellBox"), sizeValue(core::kShellBox)},
        {QStringLiteral("colours"), colours},
        {QStringLiteral("look"), look},
        {QStringLiteral("sheetCell"), QJsonArray{tankCell.width(), tankCell.height()}},
        {QStringLiteral("join"), joinValue},
        {QStringLiteral("run"), runNumber()},
    };
    // Compact: no spaces or line breaks between values.
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("hello"), hello}})
                                 .toJson(QJsonDocument::Compact));
}

} // namespace web
