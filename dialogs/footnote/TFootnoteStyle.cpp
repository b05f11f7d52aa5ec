/*
 * Converts a footnote record to the values the dialog shows and back. Chosen values carry a minus
 * sign in the record: style 3 is stored as NrTyp -3, and the number 12 as ActNr -12.
 */
#include "dialogs/footnote/TFootnoteStyle.h"

#include "core/sections/TFootnote.h"

#include <QLocale>
#include <cstdlib>

namespace {

// Below the space: what a mark cannot hold.
bool FootnoteIsControl(QChar c)
{
    return c.unicode() < 32;
}

int32_t FootnoteNumberOf(const QString& text)
{
    bool ok = false;
    const int32_t number = QLocale().toInt(text.trimmed(), &ok);
    return ok ? number : 0;
}

}  // namespace

TFootnoteStyle TFootnoteStyle::Of(const TFootnote& Footnote)
{
    TFootnoteStyle style;
    if (Footnote.Ch[0] > u' ')
        style.Mark = Footnote.ChText();
    if (Footnote.NrTyp < 0)
        style.Style = -Footnote.NrTyp;
    // Widened to 64 bits first, because the lowest 32-bit value has no positive counterpart.
    if (Footnote.ActNr < 0)
        style.Number = QLocale().toString(qlonglong(std::abs(int64_t(Footnote.ActNr))));
    return style;
}

void TFootnoteStyle::ApplyTo(TFootnote& Footnote) const
{
    if (Style >= 0)
        Footnote.NrTyp = int8_t(-Style);
    Footnote.ActNr = -FootnoteNumberOf(Number);
    // Cut before filtering, so control characters count towards the five.
    QString mark = Mark.left(MarkLength);
    mark.removeIf(FootnoteIsControl);
    Footnote.SetCh(mark);
}
