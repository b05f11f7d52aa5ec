#pragma once

#include <cstdint>

// What a part's window can tell about the lines it shows. A window class
// that has its own laid-out lines derives from it; the part finds it
// through its window link.
class TWindowLines {
public:
    virtual ~TWindowLines() = default;

    // Line numbers are shown in the window.
    virtual bool ShowsLineNumbers() const = 0;
    // In page view, the window's own line around A when its laid-out lines
    // cover A: Zl1 its start, Zl2 the next line's start, Zl3 the end of the
    // line after.
    virtual bool WindowPos2Zeile(int32_t A, int32_t& Zl1, int32_t& Zl2, int32_t& Zl3) = 0;
};
