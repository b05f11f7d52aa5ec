#pragma once

#include <cstdint>

class TPrintDevice;
class TPrintOuts;
class TProgress;

// Which pages of a group a job sends: Kind 0 all, 1 the pages of the
// main-text positions SelStart..SelEnd, 2 the page numbers From..To.
struct TPdfPageRange {
    int32_t Kind = 0;
    int32_t SelStart = 0;
    int32_t SelEnd = 0;
    int32_t From = 1;
    int32_t To = 9999;
};

// One pass over the pages of Range, each drawn on Device by the make-up
// with the filter Faces (0 all, 1 odd, 2 even, 3 left, 4 right), the
// progress shown on Progress; an Abort there is confirmed with a question.
// True when the user aborted.
bool SendPages(TPrintOuts& Outs, TProgress& Progress, const TPdfPageRange& Range, int32_t Faces,
               TPrintDevice& Device);
