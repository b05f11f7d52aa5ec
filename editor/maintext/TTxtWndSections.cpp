#include "core/markup/MarkupBrackets.h"
#include "core/markup/MarkupConversion.h"
#include "core/sections/TChapter.h"
#include "document/TDatei.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/maintext/TTxtWnd.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

// The break ends N's paragraph. The format of the section that follows
// belongs to its closing tag, so the new tag takes it over and the later
// tag keeps none: the sections after the break look as before.
bool TTxtWnd::InsertAbschnitt(int32_t N, int32_t M)
{
    if (M >= 0)
        return false;
    TTxtFile& T = Text();
    const int32_t A = T.ThisAbsatz(N);
    if (A >= 2 && T.GetChar(A - 2) == 'S' && T.GetChar(A - 1) == '}')
        return true;
    QByteArray tag = "{S\\\\S}";
    if (const int32_t later = T.Search(A, "{S"); later >= 0) {
        if (const int32_t close = T.Search(later, "\\S}"); close >= 0) {
            tag = T.GetAnsiString(later, close + 2);
            T.Ins(later - 1, close + 3, "{S\\\\S}");
        }
    }
    T.Ins(A - 1, A, tag.constData());
    if (T.HdlFile != nullptr)
        T.HdlFile->CopyPrevious(T.Pos2nAbschnitt(A) + 1);
    return true;
}

// Chapter identifiers stay out of every area, and a chapter may hold no
// other chapter's or margin's opening.
bool TTxtWnd::CanInsertChapter(int32_t N, int32_t M)
{
    if (N < 0)
        return false;
    TTxtFile& T = Text();
    const int32_t first = T.Pos2RightChar(N);
    if (!T.Pos2Flag(first).IsText())
        return false;
    if (M < 0)
        return T.Pos2Flag(N).IsText();
    if (!T.Pos2Flag(T.Pos2LeftPos(M)).IsText())
        return false;
    return M - 1 < first || T.SearchUntil(first, M - 1, QList<QByteArray>{"{C", "{I", "{O"}) < 0;
}

QByteArray TTxtWnd::ChapterOpening(int32_t N)
{
    QByteArray format;
    const TChapter standard = Document()->DefaultChapter();
    Text().Pos2ChapterData(N).ToString(&standard, format);
    return "{C" + format + "\\";
}

bool TTxtWnd::InsertChapter(int32_t N, const QString& S)
{
    if (!CanInsertChapter(N, -1)) {
        TAppContext::Current().UI().Beep();
        return false;
    }
    const QByteArray tag = ChapterOpening(N) + FormatAreaVA(StrToMarkup(S, false)) + "\\C}";
    Text().Ins(N - 1, N, tag.constData());
    return true;
}

bool TTxtWnd::InsertChapter(int32_t N, int32_t M)
{
    if (N > M)
        std::swap(N, M);
    if (!CanInsertChapter(N, M)) {
        TAppContext::Current().UI().Beep();
        return false;
    }
    TTxtFile& T = Text();
    const QByteArray opening = ChapterOpening(N);
    const int32_t end = T.Pos2LeftPos(M);
    const int32_t start = T.Pos2RightChar(N);
    TDatei& D = *Document();
    D.IncWindowUpdates(1);
    T.Ins(end - 1, end, "\\C}");
    T.Ins(start - 1, start, opening.constData());
    D.IncWindowUpdates(-1);
    Invalidate();
    return true;
}
