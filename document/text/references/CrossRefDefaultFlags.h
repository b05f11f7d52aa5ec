#pragma once

#include <cstdint>

// The flags new cross references are made with, for the program run: one
// byte for line and chapter references, one for page references. "Make
// Default" of the cross-reference options writes them; the editor's field
// services answer them when a reference is made.
struct TCrossRefDefaultFlags {
    uint8_t Line = 0;
    uint8_t Page = 0;
};

TCrossRefDefaultFlags& CrossRefDefaultFlags();
