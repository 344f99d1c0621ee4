// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#include "client_logic/dial_drag.h"

#include "core/heading.h"

namespace client_logic {

void DialDrag::press()
{
    pressed_ = true;
    // The value at press time is kept so that release() can tell whether the drag changed it.
    pressValue_ = value_;
}

bool DialDrag::move(double dx, double dy)
{
    if (!pressed_)
        return false;
    const float candidate = core::dialValueForOffset(dx, dy);
    if (!core::changesAngle(value_, candidate))
        return false;
    value_ = candidate;
    return true;
}

bool DialDrag::release()
{
    if (!pressed_)
        return false;
    pressed_ = false;
    // The value is compared with the value at press time, so a drag that returns exactly to its
    // start does not fire.
    return value_ != pressValue_;
}

} // namespace client_logic
