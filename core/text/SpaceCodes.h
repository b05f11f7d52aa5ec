#pragma once

#include <QByteArray>
#include <cstdint>

// The marked-up text of a space setting (the space between sigla, before a
// parenthesis and the like): 0 none, 1 a space, 2 "^!", 3 "^_", 4 "^.",
// 5 U+200B, 6 U+2008 + "^!", 7 U+2006 + "^!", 8 U+200A + "^!", 9 U+2006;
// any other kind none.
QByteArray SpaceKindToCode(int32_t kind);

// Appends that text to the NUL-terminated buffer pc of size bytes when the
// whole of it fits; otherwise pc stays as it is.
void SpaceKindToPChar(int32_t kind, char* pc, int32_t size);
