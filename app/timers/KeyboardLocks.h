#pragma once

// Caps Lock and Num Lock as the X server's keyboard indicators show them.
// Without X11 (Wayland, offscreen) both stay off.
struct TKeyboardLocks {
    bool CapsLock = false;
    bool NumLock = false;
};

TKeyboardLocks KeyboardLocks();
