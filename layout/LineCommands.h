#pragma once

#include <QByteArray>
#include <cstdint>

// What a "cl" command (its name after "cl") does to the chapter line
// counter outside the edit view: "+n" adds, "-n" subtracts, "n" sets; any
// other argument leaves it. The counter wraps as a 32-bit value.
int32_t ApplyChapterLineCommand(int32_t counter, const QByteArray& arg);
