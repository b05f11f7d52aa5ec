#pragma once

#include <cstdint>

// What a print job covers: every page, the pages of a main-text selection
// or a range of page numbers.
enum class TPrintRangeKind : uint8_t { AllPages, Selection, PageNums };

// Which sides of the covered pages go out, in the order of the print
// dialog's choices; the value is the page make-up's side filter.
enum class TQRXPrintDialogPages : uint8_t { All, Odd, Even, Left, Right };

struct TPrintRange {
    TPrintRangeKind Kind = TPrintRangeKind::AllPages;
    int32_t FromPage = 1;  // page numbers, both included
    int32_t ToPage = 1;
    int32_t SelStart = 0;  // main-text positions of the selection, either order
    int32_t SelEnd = 0;
};
