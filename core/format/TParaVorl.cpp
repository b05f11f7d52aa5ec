/*
 * Derives a heading level from the wording of a template's name.
 */
#include "core/format/TParaVorl.h"

namespace {

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The digits from start on, wrapping as 32-bit arithmetic does.
int32_t DigitsAt(const QString& text, qsizetype start)
{
    uint32_t value = 0;
    for (qsizetype i = start; i < text.size() && IsAsciiDigit(text[i]); ++i)
        value = value * 10u + uint32_t(text[i].unicode() - u'0');
    return int32_t(value);
}

}  // namespace

int32_t TParaVorl::ToHeaderNr() const
{
    if (!Name.contains(u"heading", Qt::CaseInsensitive))
        return -1;
    // The search starts at the front of the name, not behind the word, so "2nd heading 3" gives 2
    // and "Heading 12" gives 12.
    for (qsizetype i = 0; i < Name.size(); ++i) {
        if (IsAsciiDigit(Name[i]))
            return DigitsAt(Name, i);
    }
    return 0;
}
