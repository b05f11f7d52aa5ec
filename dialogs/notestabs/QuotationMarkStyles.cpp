#include "dialogs/notestabs/QuotationMarkStyles.h"

#include "core/tables/LanguageData.h"
#include "resources/StringTable.h"

namespace {

constexpr int32_t DisableCaption = 334;
constexpr int32_t LanguageSpecificCaption = 335;

}  // namespace

QStringList QuotationMarkItems()
{
    QStringList items{LoadStr(DisableCaption), LoadStr(LanguageSpecificCaption)};
    for (const TQuoteStyle& s : QuoteStyles)
        items << s.Open1.toString() + u' ' + s.Close1.toString() + QStringLiteral("  ") + s.Open2.toString() + u' ' +
                     s.Close2.toString();
    return items;
}
