// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include "views/join_info.h"
#include "views/qr_code.h"

#include <QSize>
#include <QString>

namespace web {

// The first message to every viewer, before its first frame: what the page needs to draw the
// field as the window draws it (the field's and the boxes' sizes, the colours, the sizes of what
// is drawn, the cells of the tank sheet) and how to join, in the window's words, with the page
// address's QR code as rows of "0" and "1", its quiet zone included; and a number of this run of
// the program, another when it starts again.
QString helloText(const views::JoinInfo &join, const views::QrCode &qr, QSize tankCell);

} // namespace web
