// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window/arc_dial_accessible.h"

#include "window/arc_dial.h"

#include <cmath>

namespace window {

ArcDialAccessible::ArcDialAccessible(ArcDial *dial)
    : QAccessibleWidget(dial, QAccessible::Dial)
{
}

void *ArcDialAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString ArcDialAccessible::text(QAccessible::Text kind) const
{
    if (kind != QAccessible::Value)
        return QAccessibleWidget::text(kind);
    // Whole degrees are what a listener can use; 359.6 is read as 0, not as 360.
    const long degrees = std::lround(dial()->bearing()) % 360;
    return QStringLiteral("%1 degrees").arg(degrees);
}

QVariant ArcDialAccessible::currentValue() const
{
    return dial()->bearing();
}

void ArcDialAccessible::setCurrentValue(const QVariant &) {}

QVariant ArcDialAccessible::maximumValue() const
{
    return 360.0;
}

QVariant ArcDialAccessible::minimumValue() const
{
    return 0.0;
}

// The dial turns continuously.
QVariant ArcDialAccessible::minimumStepSize() const
{
    return 0.0;
}

const ArcDial *ArcDialAccessible::dial() const
{
    return static_cast<const ArcDial *>(object());
}

} // namespace window
