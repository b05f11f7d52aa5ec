#pragma once

#include <QString>
#include <QStringList>

// The typographic quotation-mark styles a document may choose: item 0
// disables them, item 1 takes the style of each language, items 2 to 17
// are the fixed styles below.
struct TQuotationMarkStyle {
    const char16_t* OuterOpen;
    const char16_t* OuterClose;
    const char16_t* InnerOpen;
    const char16_t* InnerClose;
};

// Styles 2 to 17, in list order.
const TQuotationMarkStyle* QuotationMarkStyles();
int QuotationMarkStyleCount();
// The list's items: "- Disable -", "- Language-specific -", then each style
// as outer opening, blank, outer closing, two blanks, inner opening,
// blank, inner closing.
QStringList QuotationMarkItems();
