#pragma once

#include <functional>

// Whether Scroll Lock is on. No X keyboard library is linked, so the
// display's indicator is not read and the state is off unless a reader is
// set (tests set their own).
bool ScrollLockOn();
// Null puts the default (off) back.
void SetScrollLockReader(std::function<bool()> reader);
