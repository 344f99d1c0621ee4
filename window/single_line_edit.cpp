// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window/single_line_edit.h"

#include <QValidator>
#include <limits>

namespace window {

namespace {

// The line control adopts the text as the validator leaves it, so this is the one place that
// sees typing, pasting and dropping alike.
class LineBreakStripper : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override
    {
        for (qsizetype i = input.size() - 1; i >= 0; --i) {
            if (input[i] == u'\r' || input[i] == u'\n') {
                input.remove(i, 1);
                if (i < position)
                    --position;
            }
        }
        return Acceptable;
    }
};

} // namespace

SingleLineEdit::SingleLineEdit(const QString &text, QWidget *parent)
    : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
    setInputMethodHints(Qt::ImhPreferNumbers);
    setValidator(new LineBreakStripper(this));
    setText(text);
}

} // namespace window
