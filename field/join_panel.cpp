// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/join_panel.h"

#include "field/qr_view.h"
#include "views/qr_code.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>

namespace field {

namespace {

QString joined(const std::vector<std::string> &texts, const QString &separator)
{
    QStringList list;
    for (const std::string &text : texts)
        list << QString::fromStdString(text);
    return list.join(separator);
}

QLabel *textLabel(const QString &text, double scale, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
    return label;
}

} // namespace

JoinPanel::JoinPanel(const views::JoinInfo &join, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("join"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *lines = new QVBoxLayout;
    if (!join.addresses.empty()) {
        auto *address = textLabel(QStringLiteral("Join at %1, port %2")
                                      .arg(joined(join.addresses, QStringLiteral(" or ")))
                                      .arg(join.port),
                                  1.6, this);
        address->setObjectName(QStringLiteral("joinAddress"));
        lines->addWidget(address);
        lines->addWidget(textLabel(QStringLiteral("Type the address into the client's box and "
                                                  "press \u201ccon\u201d."),
                                   1, this));
    }
    if (!join.pageAddresses.empty()) {
        auto *page = textLabel(QStringLiteral("Watch in a browser: %1")
                                   .arg(joined(join.pageAddresses, QStringLiteral(" or "))),
                               1.2, this);
        page->setObjectName(QStringLiteral("pageAddress"));
        lines->addWidget(page);
    }
    lines->addStretch(1);
    layout->addLayout(lines, 1);
    if (!join.pageAddresses.empty())
        layout->addWidget(new QrView(views::qrCode(join.pageAddresses.front()), this), 0,
                          Qt::AlignTop);
}

} // namespace field
