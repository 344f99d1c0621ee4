// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "field/join_panel.h"

#include "field/qr_view.h"
#include "views/join_text.h"
#include "views/qr_code.h"

#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace field {

namespace {

QLabel *textLabel(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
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
        QLabel *label = textLabel(text, name, this);
        lines->addWidget(label);
        scaled_.push_back({label, scale});
        return label;
    };
    if (!texts.headline.isEmpty()) {
        add(texts.headline, 1.6, "joinAddress");
        if (!texts.portNote.isEmpty())
            add(texts.portNote, 1.2, "portNote");
        steps_ = add(views::joinSteps({}), 1, "joinSteps");
        shared_ = add(QString(), 1.2, "sharedNumbers");
        shared_->hide();
    }
    if (!texts.page.isEmpty())
        add(texts.page, 1.2, "pageAddress");
    if (!texts.pageProblem.isEmpty())
        add(texts.pageProblem, 1, "pageProblem");
    lines->addStretch(1);
    layout->addLayout(lines, 1);
    if (views::QrCode qr = views::pageQrCode(join); qr.size > 0) {
        qr_ = new QrView(std::move(qr), this);
        layout->addWidget(qr_, 0, Qt::AlignTop);
    }
    setTextPixels(QFontInfo(font()).pixelSize());
}

void JoinPanel::setTextPixels(int pixels)
{
    for (const auto &[label, scale] : scaled_) {
        QFont font = this->font();
        font.setPixelSize(int(std::lround(pixels * scale)));
        font.setBold(label == shared_);
        label->setFont(font);
    }
    // The code as much larger as the text, for a phone across the room.
    if (qr_)
        qr_->setModulePixels(std::max(QrView::kModulePixels, QrView::kModulePixels * pixels /
                                                                 QFontInfo(font()).pixelSize()));
}

void JoinPanel::showNumbers(const views::GameViews &views)
{
    if (!steps_)
        return;
    steps_->setText(views::joinSteps(views.freeNumbers));
    QStringList shared;
    for (const views::SharedNumber &number : views.sharedNumbers)
        shared << views::sharedNumberText(number);
    shared_->setText(shared.join(QLatin1Char('\n')));
    shared_->setVisible(!shared.isEmpty());
}

} // namespace field
