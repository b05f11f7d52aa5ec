#pragma once

#include <QStringList>

// The list's items for the typographic quotation-mark styles: "- Disable -",
// "- Language-specific -", then each fixed style as outer opening, blank,
// outer closing, two blanks, inner opening, blank, inner closing.
QStringList QuotationMarkItems();
