// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "web/hello_json.h"

#include "core/field_geometry.h"
#include "field/colour_names.h"
#include "field/field_look.h"
#include "game/palette.h"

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

QJsonArray qrValue(const field::QrCode &qr)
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

QString helloText(const field::JoinInfo &join, const field::QrCode &qr, QSize tankCell)
{
    QJsonArray players;
    QJsonArray names;
    for (std::size_t colour = 0; colour < game::kPlayerColours.size(); ++colour) {
        players.append(colourValue(game::kPlayerColours[colour]));
        names.append(field::colourName(int(colour)));
    }
    const QJsonObject colours{
        {QStringLiteral("field"), colourValue(core::kFieldGrey)},
        {QStringLiteral("surround"), colourValue(field::kSurroundRgb)},
        {QStringLiteral("edge"), colourValue(field::kEdgeRgb)},
        {QStringLiteral("leaver"), colourValue(field::kLeaverRgb)},
        {QStringLiteral("players"), players},
        {QStringLiteral("names"), names},
    };
    const QJsonObject look{
        {QStringLiteral("edgeWidth"), field::kEdgeWidth},
        {QStringLiteral("boxReach"), field::kBoxReach},
        {QStringLiteral("ringRadius"), field::kHitRingRadius},
        {QStringLiteral("ringWidth"), field::kHitRingWidth},
        {QStringLiteral("markerRadius"), field::kMarkerRadius},
        {QStringLiteral("labelGap"), field::kLabelGap},
        {QStringLiteral("labelSize"), field::kLabelSize},
        {QStringLiteral("longestLabel"), field::kLongestLabel},
        {QStringLiteral("labelsTurnLeftAt"), field::kLabelsTurnLeftAt},
        {QStringLiteral("burstOuter"), field::kBurstOuterRadius},
        {QStringLiteral("burstInner"), field::kBurstInnerRadius},
        {QStringLiteral("burstCore"), field::kBurstCoreRadius},
        {QStringLiteral("burstRays"), field::kBurstRays},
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
