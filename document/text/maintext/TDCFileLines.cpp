/*
 * Reads chapter tags and finds the places from which a part's lines can be laid out. SetTextStatus
 * walks back to a paragraph start that does not depend on earlier text, using EndsHidden and
 * CountLinesBetween, and then fills the status from that place. CountLinesBetween calls
 * SetTextStatus in turn, but with Relevant false, which ends the recursion. GetColumnHeader
 * measures its range through PrintAsZeile, which works on a copy.
 */
#include "document/text/part/TDCFile.h"

#include "core/format/FormatAlgebra.h"
#include "core/markup/TTextStatus.h"
#include "core/numbers/Units.h"
#include "core/sections/TChapter.h"
#include "core/text/PlainText.h"
#include "document/text/maintext/RangeLineSetup.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/part/TDocumentEvents.h"
#include "document/text/markup/TFontSpanCache.h"
#include "document/text/markup/TMarkupWalker.h"

#include <algorithm>

namespace {

constexpr int32_t ChapterParamsLimit = 1021;  // bytes of a chapter tag's parameters read

TDocumentEvents& EventsOf(TDateiBasic* D)
{
    // One shared instance stands in when D is null or no TDocumentEvents, so callers should only
    // read from it.
    static TDocumentEvents none;
    auto* events = dynamic_cast<TDocumentEvents*>(D);
    return events != nullptr ? *events : none;
}

int32_t DCFileLinesSetOr0(int32_t v)
{
    return v == FormatAlgebra::NotSetInt ? 0 : v;
}

}  // namespace

void TDCFile::GetChapterData(int32_t A, TChapter& Ch)
{
    Ch.Undefine();
    if (A < 0)
        return;
    Ch = EventsOf(D).DefaultChapter();
    const int32_t last = std::min(A + ChapterParamsLimit - 1, PosLast() - 1);
    const int32_t sep = SearchUntil(A, last, "\\");
    // Without a backslash within the limit, everything up to last is taken as parameters.
    const QByteArray params = GetAnsiString(A, (sep < 0 ? last + 1 : sep) - 1);
    Ch.FromString(params);
}

QByteArray TDCFile::GetChapterText(int32_t A)
{
    if (A < 0 || GetChar(A) != '{' || GetChar(A + 1) != 'C')
        return QByteArray();
    const int32_t sep = Search(A + 2, "\\");
    const int32_t closing = sep < 0 ? -1 : Search(sep, "\\C}");
    if (closing < 0)
        return QByteArray();
    return MarkupToPlain(GetAnsiString(sep + 1, closing - 1), mpKeepCodes);
}

// A paragraph whose end is hidden joins the next one into one run of
// lines, so the status must start before it.
bool TDCFile::EndsHidden(int32_t paragraphStart)
{
    // The paragraph end is "\r\n", so the CR stands two before the next start.
    const int32_t cr = paragraphStart - 2;
    if (cr < 1)
        return false;
    TSchrift font = GetBasicAb(cr)->A[0].Schrift;
    int32_t opening = -1;
    int32_t closing = -1;
    TFontSpanCache::Current().LastTags(*this, cr, opening, closing);
    // A last opening behind the last closing means the span is still open at the CR, and its
    // parameters go over the paragraph's font.
    if (opening >= 0 && opening > closing) {
        const int32_t sep = Search(opening + 2, "\\");
        if (sep >= 0 && sep < cr)
            font.FromString(GetAnsiString(opening + 2, sep - 1), GetDateiFormat(), nullptr, false);
    }
    return (font.Flags & TSchrift::fsHidden) == 0x400;
}


int32_t TDCFile::FontSpanAt(int32_t A)
{
    if (A <= 1)
        return -1;
    int32_t opening = -1;
    int32_t closing = -1;
    TFontSpanCache::Current().LastTags(*this, A, opening, closing);
    // The result is the position after the "{"; -1 means that no span is open at A.
    return opening >= 0 && opening > closing ? opening + 1 : -1;
}

// The lines from paragraph start from up to (not including) the line
// that starts at or after until.
int32_t TDCFile::CountLinesBetween(int32_t from, int32_t until)
{
    TTextStatus s;
    int32_t start = from;
    TDCFile::SetTextStatus(start, s, false);
    int32_t n = 0;
    TLineLayout& layout = TLineLayout::Current();
    while (s.ActPos < until && s.ActPos <= PosLast() - 5) {
        const int32_t before = s.ActPos;
        layout.NextLine(*this, s);
        ++n;
        // A layout step that does not advance would otherwise loop for ever.
        if (s.ActPos <= before)
            break;
    }
    return n;
}

void TDCFile::SetTextStatus(int32_t& A, TTextStatus& S, bool Relevant)
{
    TMarkupWalker walker(*this, &FlagBuf);
    S = TTextStatus();
    // The inner max keeps the upper bound from falling below 0 in a very short part, as clamp
    // requires.
    A = walker.AbsatzBeginn(std::clamp(A, 0, std::max(PosLast() - 4, 0)));
    while (A > 1 && EndsHidden(A))
        A = walker.AbsatzBeginn(A - 2);
    if (A <= 1)
        S.nKZeile = 1;
    const int32_t maxDrop = EventsOf(D).MaxDropCapLines();
    if (Relevant && A >= 2 && maxDrop > 0 && DCFileLinesSetOr0(GetBasicAb(A)->A[0].DropCap.Lines) <= 0) {
        // An earlier paragraph's drop capital may reach into this one: go
        // back until as many lines as a drop capital spans lie before.
        int32_t lines = 0;
        // With maxDrop 3 and preceding paragraphs of four lines and then one, the count goes 1,
        // then 5, and layout starts at the four-line paragraph.
        while (A > 1 && lines < maxDrop) {
            const int32_t previous = walker.AbsatzBeginn(A - 2);
            lines += CountLinesBetween(previous, A);
            A = previous;
        }
        if (A <= 1)
            S.nKZeile = 1;
    }
    // Flags and font span depend on the final A, so they are read only after all steps back; the
    // caller gets the moved A too.
    S.ActPos = A;
    S.Flg = walker.Pos2Flag(A);
    S.PosLastSchr = FontSpanAt(A);
    S.PosBerSchr = -1;
    S.Absatz = true;
}

// Returns the height including the paragraph's space before and after, or a default one when the
// range is not valid.
TLineHeight TDCFile::PrintAsZeile(int32_t N, int32_t M, int32_t Y)
{
    TRangeLineSetup line = SetUpRangeLine(*this, N, M, Y);
    if (!line.Copy)
        return {};
    TLineHeight h = TLineLayout::Current().NextLine(*line.Copy, line.Status);
    h.H += line.Spacing;
    return h;
}

// Takes the nearest "bm" command at or before A. Comm is written only on success, while H is 0 on
// failure.
bool TDCFile::GetColumnHeader(int32_t A, TCommandStr& Comm, int32_t& H)
{
    H = 0;
    TMarkupWalker walker(*this);
    for (int32_t tag = SearchBack(std::min(A, PosLast() - 1), "{Q\\"); tag >= 0;
         tag = tag > 0 ? SearchBack(tag - 1, "{Q\\") : -1) {
        TCommandStr c;
        if (!walker.GetCommand(tag + 1, c) || !c.IsCommand("bm"))
            continue;
        Comm = c;
        // An empty range still counts as a header found, with height 0.
        H = c.A1 <= c.A2 ? PrintAsZeile(c.A1, c.A2, 0).H : 0;
        return true;
    }
    return false;
}
