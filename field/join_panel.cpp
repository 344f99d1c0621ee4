// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/join_panel.h"

#include "field/qr_view.h"
#include "views/join_text.h"
#include "views/qr_code.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>

namespace field {

namespace {

// Each line of the panel is plain text, so a name is never read as markup. It wraps, and it can be
// selected so that an address can be copied. Its font is scaled from the label's default: a
// 10-point default at 1.6 gives 16 points. The object name tells the lines apart.
QLabel *textLabel(const QString &text, double scale, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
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
    const views::JoinTexts texts = views::joinTexts(join);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *lines = new QVBoxLayout;
    const auto add = [&](const QString &text, double scale, const char *name) {
        QLabel *label = textLabel(text, scale, name, this);
        lines->addWidget(label);
        return label;
    };
    // An empty headline means there is no game to join. Then the steps and shared labels are never
    // made and stay null, and showNumbers checks for that.
    if (!texts.headline.isEmpty()) {
        add(texts.headline, 1.6, "joinAddress");
        if (!texts.portNote.isEmpty())
            add(texts.portNote, 1.2, "portNote");
        // It starts with the steps for no free numbers, and showNumbers replaces them with the
        // game's own.
        steps_ = add(views::joinSteps({}), 1, "joinSteps");
        shared_ = add(QString(), 1.2, "sharedNumbers");
        QFont bold = shared_->font();
        bold.setBold(true);
        shared_->setFont(bold);
        // Hidden until some players share a number.
        shared_->hide();
    }
    if (!texts.page.isEmpty())
        add(texts.page, 1.2, "pageAddress");
    if (!texts.pageProblem.isEmpty())
        add(texts.pageProblem, 1, "pageProblem");
    // The stretch keeps the lines at the top when the QR code beside them is taller.
    lines->addStretch(1);
    layout->addLayout(lines, 1);
    // A code of size 0 means the page has no code to show, so no QR view is added.
    if (views::QrCode qr = views::pageQrCode(join); qr.size > 0)
        layout->addWidget(new QrView(std::move(qr), this), 0, Qt::AlignTop);
}

void JoinPanel::showNumbers(const views::GameViews &views)
{
    // Null only when the panel was built without a headline.
    if (!steps_)
        return;
    steps_->setText(views::joinSteps(views.freeNumbers));
    QStringList shared;
    for (const views::SharedNumber &number : views.sharedNumbers)
        shared << views::sharedNumberText(number);
    shared_->setText(shared.join(QLatin1Char('\n')));
    // There is one line for each shared number. The label is hidden again when none are shared, so
    // that it takes no room.
    shared_->setVisible(!shared.isEmpty());
}

} // namespace field
