/*
 * Builds the list from two captions of the string table followed by the fixed styles in table
 * order, so the style at index 0 of QuoteStyles is item 2.
 */
#include "dialogs/notestabs/QuotationMarkStyles.h"

#include "core/tables/LanguageData.h"
#include "resources/StringTable.h"

namespace {

constexpr int32_t QuotationDisableCaption = 334;
constexpr int32_t QuotationLanguageSpecificCaption = 335;

}  // namespace

QStringList QuotationMarkItems()
{
    QStringList items{LoadStr(QuotationDisableCaption), LoadStr(QuotationLanguageSpecificCaption)};
    for (const TQuoteStyle& s : QuoteStyles)
        items << s.Open1.toString() + u' ' + s.Close1.toString() + QStringLiteral("  ") + s.Open2.toString() + u' ' +
                     s.Close2.toString();
    return items;
}
