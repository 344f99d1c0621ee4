// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "views/round_result_text.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

namespace field {

// A round's result laid out over the field, in field pixels: a panel across its middle with the
// title, who won and everyone's points, each wrapped to the panel's width and, where a long
// result needs it, in smaller type, so that nothing is cut; the panel grows about the field's
// middle as far as the field allows. Only a result too long for the smallest type ends with how
// many more played.
struct RoundResultLayout {
    enum class Part { Title, Winners, Standings };
    struct Line {
        Part part;
        QString text;
        QFont font;
        // The text is centred in it.
        QRectF box;
    };

    QRectF panel;
    std::vector<Line> lines;
};

RoundResultLayout layOutRoundResult(const views::RoundResultText &text);

} // namespace field
