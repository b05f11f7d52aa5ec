#pragma once

#include "document/text/part/TDCFile.h"

// Registers a position with a part for the time of a scope, so that every
// change of the part moves it, also when the scope ends by an exception.
class TScopedMark {
public:
    TScopedMark(TDCFile& part, int32_t& position) : FPart(part), FPosition(position) { FPart.SetMark(FPosition); }
    ~TScopedMark() { FPart.ReleaseMark(FPosition); }
    TScopedMark(const TScopedMark&) = delete;
    TScopedMark& operator=(const TScopedMark&) = delete;

private:
    TDCFile& FPart;
    int32_t& FPosition;
};
