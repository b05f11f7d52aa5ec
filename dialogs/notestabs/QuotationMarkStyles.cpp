#include "dialogs/notestabs/QuotationMarkStyles.h"

#include "resources/StringTable.h"

#include <iterator>

namespace {

constexpr int32_t DisableCaption = 334;
constexpr int32_t LanguageSpecificCaption = 335;

// Marks joined with a thin space (U+2006) or a hair space (U+200A) keep
// that space with them.
constexpr TQuotationMarkStyle Styles[] = {
    {u"\u201C", u"\u201D", u"\u2018", u"\u2019"},
    {u"\u201E", u"\u201C", u"\u201A", u"\u2018"},
    {u"\u00AB\u2006", u"\u2006\u00BB", u"\u2039\u2006", u"\u2006\u203A"},
    {u"\u00BB\u200A", u"\u200A\u00AB", u"\u203A\u200A", u"\u200A\u2039"},
    {u"\u00AB", u"\u00BB", u"\u201C", u"\u201D"},
    {u"\u00AB\u2006", u"\u2006\u00BB", u"\u201E", u"\u201C"},
    {u"\u00AB\u2006", u"\u2006\u00BB", u"\u201C", u"\u201D"},
    {u"\u00AB\u2006", u"\u2006\u00BB", u"\u2019", u"\u2019"},
    {u"\u201E", u"\u201C", u"\u2018", u"\u2019"},
    {u"\u201E", u"\u201D", u"\u201A", u"\u2019"},
    {u"\u201E", u"\u201D", u"\u00BB\u200A", u"\u200A\u00AB"},
    {u"\u201E", u"\u201D", u"\u00AB\u2006", u"\u2006\u00BB"},
    {u"\u201E", u"\u201D", u"\u2019", u"\u2019"},
    {u"\u201D", u"\u201D", u"\u2019", u"\u2019"},
    {u"\u300C", u"\u300D", u"\u300E", u"\u300F"},
    {u"\u201D", u"\u201C", u"\u2019", u"\u2018"},
};

}  // namespace

const TQuotationMarkStyle* QuotationMarkStyles()
{
    return Styles;
}

int QuotationMarkStyleCount()
{
    return int(std::size(Styles));
}

QStringList QuotationMarkItems()
{
    QStringList items{LoadStr(DisableCaption), LoadStr(LanguageSpecificCaption)};
    for (const TQuotationMarkStyle& s : Styles)
        items << QString::fromUtf16(s.OuterOpen) + u' ' + QString::fromUtf16(s.OuterClose) + QStringLiteral("  ") +
                     QString::fromUtf16(s.InnerOpen) + u' ' + QString::fromUtf16(s.InnerClose);
    return items;
}
