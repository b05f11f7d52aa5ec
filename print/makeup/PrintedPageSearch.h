#pragma once

#include <QString>
#include <cstdint>

class TPrintOuts;

// Finds the page of a group by its number as printed: the page whose
// formatted number (of the first document, or on facing pages of the first
// document of the second side) is Formatted; when none is, the last page
// whose number is Nr. Pages not yet known are laid out; Esc stops the
// search. The page (1-based), or -1 when none was found.
int32_t FindPrintedPage(TPrintOuts& PO, const QString& Formatted, int32_t Nr);
