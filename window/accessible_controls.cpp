// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "window/accessible_controls.h"

#include "window/arc_dial.h"
#include "window/arc_dial_accessible.h"
#include "window/rotated_control.h"

#include <QAccessible>

namespace window {

namespace {

// Qt asks once for each class name from the object's own up through its bases.
QAccessibleInterface *accessibleInterfaceFor(const QString &className, QObject *object)
{
    if (className == QLatin1StringView(ArcDial::staticMetaObject.className()))
        return new ArcDialAccessible(static_cast<ArcDial *>(object));
    if (className == QLatin1StringView(RotatedControl::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<RotatedControl *>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

void installAccessibleControls()
{
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(accessibleInterfaceFor);
        return true;
    }();
}

} // namespace window
