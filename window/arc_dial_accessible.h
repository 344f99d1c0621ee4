// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

#include <QAccessibleWidget>

namespace window {

class ArcDial;

// The dial as assistive technology meets it: a dial whose value is the direction it points in,
// in degrees clockwise from screen-up. Only a drag turns it, for every user alike: its value can
// be read, not set.
class ArcDialAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ArcDialAccessible(ArcDial *dial);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    const ArcDial *dial() const;
};

} // namespace window
