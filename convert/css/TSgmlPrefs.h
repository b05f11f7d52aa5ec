#pragma once

#include <cstdint>

// The three preferences the CSS and character conversions obey, read once by
// the caller of a conversion run and passed in, so that the routines are
// plain functions of their arguments.
struct TSgmlPrefs {
    uint8_t XMLUTF8 = 0;               // 0 raw UTF-8, 1 decimal, 2 hexadecimal references from U+0080 up
    bool HTMLNoNamedEntities = true;   // named entities are never written, even when asked for
    bool XMLAbsoluteBox = false;       // paragraph styles carry the box position and width
    bool KeepMiddleDot = false;        // U+00B7 stays itself instead of becoming U+2219

    // The values of the running program's preferences.
    static TSgmlPrefs FromPreferences();
};
