/*
 * Builds the text of a table of contents by walking through the main text paragraph by paragraph.
 * Each heading within the wanted depth gives one line: its cleaned text, a tab, its page number
 * and a paragraph format. The format at the position of the table is read once beforehand and
 * serves the levels that have no template of their own.
 */
#include "editor/links/TocEntries.h"

#include "core/format/TAbsatz.h"
#include "core/format/TParaVorl.h"
#include "core/markup/MarkupAreas.h"
#include "core/markup/MarkupConversion.h"
#include "core/markup/TCommandStr.h"
#include "document/TUmbruch.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TEscapeCheck.h"

#include <algorithm>

namespace {

// Areas whose text is no part of a heading's entry, and areas whose
// markers go while their text stays.
const QByteArray DroppedAreas = "PSIO QEN";
const QByteArray UnmarkedAreas = "CWVRT";

struct TFallback {
    TAbsatz Format;
    int32_t TemplateID = -1;
};

TFallback FallbackAt(TTxtFile& L, int32_t A)
{
    TFallback f;
    TParaVorl vorl;
    L.Pos2AbsatzFormat(A, f.Format, &vorl);
    // A heading template is not taken over (-1 stands for none), so that entries are not formatted
    // as headings themselves.
    f.TemplateID = vorl.ToHeaderNr() >= 0 ? -1 : vorl.ID;
    return f;
}

// The paragraph's text, or the text of its last "ah" command.
QByteArray HeadingText(TTxtFile& L, int32_t start, int32_t end)
{
    QByteArray text = end > start ? L.GetFormatString(start, end - 1) : QByteArray();
    // Each "ah" command with a non-empty range overwrites the text found so far, so the last one
    // before the paragraph end wins. Stepping on by 3 passes the "{Q\" just found; without it the
    // search would find the same place again.
    for (int32_t at = L.Search(start, "{Q\\"); at >= 0 && at < end; at = L.Search(at + 3, "{Q\\")) {
        TCommandStr c;
        if (L.GetCommand(at + 1, c) && c.IsCommand("ah") && c.A1 <= c.A2)
            text = L.GetFormatString(c.A1, c.A2);
    }
    DeleteAreas(text, DroppedAreas, int32_t(DroppedAreas.size()));
    RemoveAreaMarkers(text, UnmarkedAreas, int32_t(UnmarkedAreas.size()));
    return text;
}

QByteArray PageOf(TUmbruch& U, int32_t A)
{
    const TUmbruchPage* page = U.GetCatPage(A);
    // "##" stands in for the number when no page is found for the position.
    return page ? StrToMarkup(page->FormattedPageNumber(), false) : QByteArrayLiteral("##");
}

QByteArray EntryFormat(TDateiFormat& Format, TTxtFile& L, const TFallback& fallback, int32_t level)
{
    const int32_t toc = Format.HeaderNrToTocID(level);
    QByteArray p;
    // A level with its own template needs only the reference: template 5 gives "{P\P5\P}".
    // Otherwise the fallback format is written out in full.
    if (toc >= 0) {
        p = 'P' + QByteArray::number(toc);
    } else {
        TAbsatz format = fallback.Format;
        format.ToString(&Format, &L.Ab, fallback.TemplateID, p, true, false);
    }
    if (p.endsWith('|'))
        p.chop(1);
    return "{P\\" + p + "\\P}";
}

}  // namespace

QByteArray BuildTocEntries(TTxtFile& L, TUmbruch& U, TDateiFormat& Format, int32_t A, int32_t Levels)
{
    const TFallback fallback = FallbackAt(L, A);
    const int32_t last = L.PosLast();
    QByteArray entries;
    // The scan also ends when PeekEscape reports a break, and the entries collected up to then are
    // returned.
    for (int32_t start = 1; start < last - 3 && !PeekEscape(1);) {
        int32_t end = L.Search(start, "\r\n");
        // The last paragraph may have no line end after it, so it runs to the end of the text.
        if (end < 0)
            end = last;
        // The product is formed in 64 bits because start * 100 would overflow 32 bits from
        // position 21474837 on.
        DateiShell().SetStatusGauge(int32_t(int64_t(start) * 100 / std::max(last, 1)));
        TAbsatz absatz;
        TParaVorl vorl;
        L.Pos2AbsatzFormat(start, absatz, &vorl);
        const int32_t level = vorl.ToHeaderNr();
        // Levels count from 0 and the limit is included, so 3 admits levels 0 to 3; a negative
        // level is no heading.
        if (level >= 0 && level <= Levels)
            entries += HeadingText(L, start, end) + '\t' + PageOf(U, start) + EntryFormat(Format, L, fallback, level) +
                       "\r\n";
        // The 2 skips the line end: with "\r\n" at 10 the next paragraph starts at 12.
        start = end + 2;
    }
    DateiShell().SetStatusGauge(0);
    return entries;
}
