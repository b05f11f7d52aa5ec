/*
 * Carries search texts between an edit box and markup through the box's "text" property,
 * converting in opposite directions on writing and reading.
 */
#include "core/markup/EditEscapedText.h"

#include "core/search/SearchCodes.h"

#include <QObject>
#include <QVariant>

namespace {

constexpr const char* TextProperty = "text";

bool IsBlank(QChar ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == QChar(0x1D);
}

}  // namespace

void SetEditEscapedText(QObject* edit, const QString& s)
{
    if (edit)
        edit->setProperty(TextProperty, MarkupToSearchCodes(s));
}

QString GetEditEscapedText(QObject* edit, bool codes, bool removeBlanks)
{
    if (!edit)
        return {};
    const QString typed = edit->property(TextProperty).toString();
    if (typed.isEmpty())
        return {};
    QString text = SearchCodesToMarkup(typed, codes);
    // Blanks go only after the conversion, so SearchCodesToMarkup still sees the text as typed.
    if (removeBlanks)
        text.removeIf(IsBlank);
    return text;
}
