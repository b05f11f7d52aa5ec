#include "core/TPreferences.h"
#include "core/markup/TTextFlags.h"
#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/TUmbruchPage.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/maintext/TTxtWnd.h"
#include "editor/toolwindows/TWindowHost.h"

namespace {

// Areas the caret and the highlight end must not stop inside.
constexpr uint16_t Enclosed = TTextFlags::KindSet(TTextFlags::KindEntry, TTextFlags::KindSiglum,
                                                  TTextFlags::KindObject, TTextFlags::KindFootnote,
                                                  TTextFlags::KindReference);

}  // namespace

// The caret goes to the start of word Wort1; a word that starts right
// after a footnote mark's opening is shown from before the mark.
void TTxtWnd::Synchronize(int32_t Wort1, int32_t Wort2, bool Exp)
{
    TTxtFile& T = Text();
    int32_t start = 0, end = 0;
    T.Wort2Pos(Wort1, start, end);
    if (start < PosFirst() || start > PosLast())
        return;
    int32_t anchor = -1;
    if (Exp && Host().MarkierungErweitern() && Host().ActiveDChild() == this)
        anchor = GetPosMark() >= 0 ? GetPosMark() : GetPosCaret();

    int32_t caret = T.Pos2LeftPos(start);
    if (caret >= 2 && T.GetChar(caret - 2) == '{' && T.GetChar(caret - 1) == ' ')
        caret -= 2;
    if (T.Pos2Flag(caret).HasFlag(Enclosed))
        caret = T.Left(caret);

    int32_t mark = anchor;
    if (Preferences().HighlightSynchronized && Wort2 >= 0) {
        int32_t s2 = start, e2 = end;
        if (Wort2 != Wort1)
            T.Wort2Pos(Wort2, s2, e2);
        if (e2 > PosLast()) {
            mark = T.Pos2LeftPos(PosLast());
        } else {
            int32_t p = e2 < PosFirst() ? s2 : e2;
            if (p > 0 && T.GetChar(p) == '\n')
                --p;
            if (p > 0 && T.GetChar(p - 1) == '{')
                mark = T.Pos2RightChar(p);
            else if (T.GetChar(p + 1) == '}')
                mark = T.Pos2RightChar(p + 2);
            else
                mark = T.Pos2RightChar(p);
        }
        while (mark < PosLast() && T.Pos2Flag(mark).HasFlag(Enclosed)) {
            const int32_t next = T.Right(mark);
            if (next <= mark)
                break;
            mark = next;
        }
    }
    SetCaretMark(caret, mark == caret ? -1 : mark);
    SetCaretToActPos(true, false);
}

// Only the active document's caret tells the page; without a page layout
// the label stays empty.
void TTxtWnd::SetCaretActPos(int32_t AP)
{
    TDChild::SetCaretActPos(AP);
    TDatei* D = Document();
    TDChild* active = Host().ActiveDChild();
    if (D == nullptr || active == nullptr || active->Document() != D)
        return;
    Host().SetPageLabel(QString());
    if (D->Umbruch == nullptr)
        return;
    if (const TUmbruchPage* page = D->Umbruch->GetPage(AP))
        Host().SetPageLabel(page->FormattedPageNumber());
}
