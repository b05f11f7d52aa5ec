#pragma once

#include <cstdint>

class TDCFile;

// A place in a part: the part, the caret N and the mark M. Reference
// refreshes report in one the first place whose visible text changed; it is
// empty (no part) until then. Inside the part classes write ::TLocation,
// since the text store has a lookup of the same name.
struct TLocation {
    TDCFile* F = nullptr;  // not owned
    int32_t N = -1;
    int32_t M = -1;

    // Opens the part's window when needed and puts caret and mark there;
    // false, without a message, when the part has no window or anything
    // fails on the way.
    bool Show() const;
};
