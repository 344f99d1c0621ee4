// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Tank Game Authors

#pragma once

namespace client_logic {

// The heading dial's input: a press keeps the value it finds, each move while pressed takes the
// direction from the dial's centre to the pointer when that differs from the value by more than
// 0.0001 degrees, and the release tells once more when the drag ends on another value than the one
// it began with. The value is in degrees from screen-up, counter-clockwise, in (-180, 180].
class DialDrag {
public:
    float value() const { return value_; }
    bool isPressed() const { return pressed_; }

    void press();
    // The pointer at offset (dx, dy) from the dial's centre, y downwards: whether the dial took a
    // new value, for which its change event fires. Nothing changes unless pressed.
    bool move(double dx, double dy);
    // Whether the change event fires once more, for a value that its handler has seen already.
    bool release();

private:
    float value_ = 0.0f;
    float pressValue_ = 0.0f;
    bool pressed_ = false;
};

} // namespace client_logic
