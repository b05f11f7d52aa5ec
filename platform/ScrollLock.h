#pragma once

#include <functional>

// Whether Scroll Lock is on, as the keyboard's indicator shows it. Read
// from the X keyboard indicators where the display has them; false where
// there is none (offscreen, Wayland). Tests set their own reader.
bool ScrollLockOn();
// Null puts the display's reader back.
void SetScrollLockReader(std::function<bool()> reader);
