// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "web/hello_json.h"

#include "core/field_geometry.h"
#include "game/palette.h"
#include "views/colour_names.h"
#include "views/field_look.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace web {

namespace {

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

QJsonArray textsValue(const std::vector<std::string> &texts)
{
    QJsonArray array;
    for (const std::string &text : texts)
        array.append(QString::fromStdString(text));
    return array;
}

QJsonArray qrValue(const views::QrCode &qr)
{
    QJsonArray rows;
    for (int y = 0; y < qr.size; ++y) {
        QString row;
        for (int x = 0; x < qr.size; ++x)
            row += qr.isDark(x, y) ? QLatin1Char('1') : QLatin1Char('0');
        rows.append(row);
    }
    return rows;
}

} // namespace

QString helloText(const views::JoinInfo &join, const views::QrCode &qr, QSize tankCell)
{
    QJsonArray players;
    QJsonArray names;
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
        {QStringLiteral("burstOuter"), views::kBurstOuterRadius},
        {QStringLiteral("burstInner"), views::kBurstInnerRadius},
        {QStringLiteral("burstCore"), views::kBurstCoreRadius},
        {QStringLiteral("burstRays"), views::kBurstRays},
    };
    const QJsonObject joinValue{
        {QStringLiteral("addresses"), textsValue(join.addresses)},
        {QStringLiteral("port"), join.port},
        {QStringLiteral("pages"), textsValue(join.pageAddresses)},
        {QStringLiteral("qr"), qrValue(qr)},
    };
    const QJsonObject hello{
        {QStringLiteral("field"), QJsonArray{core::kFieldWidth, core::kFieldHeight}},
        {QStringLiteral("tankBox"), sizeValue(core::kTankBox)},
        {QStringLiteral("shellBox"), sizeValue(core::kShellBox)},
        {QStringLiteral("colours"), colours},
        {QStringLiteral("look"), look},
        {QStringLiteral("sheetCell"), QJsonArray{tankCell.width(), tankCell.height()}},
        {QStringLiteral("join"), joinValue},
    };
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("hello"), hello}})
                                 .toJson(QJsonDocument::Compact));
}

} // namespace web
