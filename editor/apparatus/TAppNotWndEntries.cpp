// Making, deleting, redirecting and shifting the entries of an apparatus
// or notes window.
#include "core/text/Utf8.h"
#include "core/sections/TChapter.h"
#include "core/witnesses/TAppEintrag.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/apparatus/TAppNotWnd.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t InsertReferenceStep = 1139;
constexpr int32_t DeleteReferenceStep = 1141;
constexpr int32_t DeleteStep = 1128;
// The high bit sets a flag byte apart from the ASCII digits that follow it in a tag. NewCrossRef
// writes it, and RedirectReference relies on it to find where the word numbers begin.
constexpr uint8_t FlagMarker = 0x80;
constexpr uint8_t ChapterStyleFlag = 32;

// Positions start at 1, which is also the answer when no break precedes A. With a break at 10 and
// 11, A = 12 gives 12, while A = 11 still belongs to the paragraph before.
int32_t ParagraphStart(TDCFile& F, int32_t A)
{
    const int32_t cr = A >= 2 ? F.SearchBack(A - 1, "\r\n") : -1;
    return cr >= 0 ? cr + 2 : 1;
}

// The first byte after the part's last paragraph.
int32_t ContentEnd(TDCFile& F)
{
    return F.PosLast() - 3;
}

}  // namespace

void TAppNotWnd::NewReference(int32_t W1, int32_t W2, int32_t Flags)
{
    // Moves the caret to the place for W1 first, because the caret position is what the part gets
    // as its starting point below.
    Synchronize(W1, -1, false);
    // A negative Flags becomes 0 and only the low 16 bits are passed on. The sign of the result is
    // dropped, as only the position matters here.
    const int32_t at = std::abs(AppNot().NewReference(GetPosCaret(), W1, W2, true, uint16_t(std::max(Flags, 0))));
    MoveCaretTo(at);
    Update1(-1);
    // An entry that was there already is entered at its paragraph's end.
    const int32_t cr = Part().Search(at, "\r\n");
    if (cr > at)
        MoveCaretTo(cr);
    UpdateAbsatz();
}

void TAppNotWnd::NewCrossRef(int32_t W1, int32_t W2)
{
    TDatei* D = Document();
    if (D == nullptr || D->Format == nullptr)
        return;
    int32_t style = Part().ChapterAndLine;
    // With style 7 the part leaves the choice to the main text: the style of the chapter that
    // holds W1 decides.
    if (style == 7) {
        TTxtFile& T = *D->Format->TxtFile;
        style = T.Pos2ChapterData(T.Wort2Pos(W1)).EffChapterAndLine();
    }
    // With line numbers cited the byte is 0x80 + 32 = 0xA0, otherwise plain 0x80.
    const uint8_t flag = FlagMarker | (CitesLineNumbers(style) ? ChapterStyleFlag : 0);
    QByteArray text = "{R" + ByteToUtf8(flag) + QByteArray::number(W1);
    if (W1 < W2)
        text += '-' + QByteArray::number(W2);
    // The first backslash ends the parameters and the second opens the closing tag, so the
    // reference starts out empty; UpdateCrossRef is called on it right after the insertion. Words
    // 5 to 7 give the parameter 5-7, a single word just 5.
    text += "\\\\R}";
    EndSelection(false);
    const int32_t at = GetPosCaret();
    // Insert takes the bytes on either side of the range to replace, so at - 1 and at replace
    // nothing.
    Insert(at - 1, at, text.constData());
    Part().UpdateCrossRef(at, true, false, 0, nullptr);
    D->SetUndo(InsertReferenceStep, false);
}

void TAppNotWnd::EditDelReference(int32_t N, int32_t M)
{
    TDatei* D = Document();
    if (M >= 0 && M < N)
        std::swap(N, M);
    if (M < 0) {
        const int32_t tag = AppNot().GetRelevantReference(N);
        const int32_t closing = tag >= 0 ? Part().Search(tag + 2, "\\W}") : -1;
        if (closing < 0)
            return;
        // Both bounds lie outside what is removed: the closing tag is three bytes long, so closing
        // + 3 is the first byte that stays.
        Insert(tag - 1, closing + 3, "");
        if (D != nullptr)
            D->SetUndo(DeleteReferenceStep, false);
        return;
    }
    if (M <= N)
        return;
    // DeleteText takes an inclusive end, hence M - 1 for a selection that stops before M.
    Part().DeleteText(N, M - 1, 1);
    SetCaretMark(std::min(N, PosLast()), -1);
    SetCaretToActPos(true, false);
    CaretShow();
    if (D != nullptr)
        D->SetUndo(DeleteStep, false);
}

// The entry keeps its text; only its words and its place change. An entry
// that keeps its place still closes the step, so that undo takes back the
// new words.
bool TAppNotWnd::RedirectReference()
{
    TDatei* D = Document();
    if (D == nullptr || D->Format == nullptr || D->Format->TxtFile->Wnd == nullptr)
        return false;
    TDCFile& F = Part();
    const int32_t caret = GetPosCaret();
    // The + 1 lets a tag that starts right at the caret count. If the caret's paragraph has no
    // entry up to there, the next entry after the caret is taken.
    int32_t E = F.SearchBack(caret + 1, "{W");
    if (E < ParagraphStart(F, caret))
        E = F.Search(caret + 1, "{W");
    TAppEintrag e;
    if (E < 0 || !F.ReadEintrag(E, e, nullptr))
        return false;
    TTxtFile& T = *D->Format->TxtFile;
    int32_t W1 = 0, W2 = 0;
    T.GetSynchronize(T.Wnd->PosAtCaret(), T.Wnd->PosAtMark(), W1, W2);
    W1 = std::max(W1, 0);

    // Skips the tag opening and its flag bytes, so that only the word numbers up to the backslash
    // are replaced and the flags survive.
    int32_t digits = E + 2;
    while (F.GetChar(digits) >= FlagMarker)
        ++digits;
    const int32_t backslash = F.Search(digits, "\\");
    if (backslash < 0)
        return false;
    QByteArray words = QByteArray::number(W1);
    if (W2 != W1)
        words += '-' + QByteArray::number(W2);
    Insert(digits - 1, backslash, words.constData());
    AppNot().UpdateReference(E);
    // Read again because the sorting below compares with the new words, not those read before the
    // change.
    F.ReadEintrag(E, e, nullptr);

    TBusyCursor busy;
    const int32_t blockStart = ParagraphStart(F, E);
    const int32_t next = F.Search(E + 2, "{W");
    int32_t blockEnd = ContentEnd(F) - 1;  // inclusive
    // The block runs up to the paragraph of the next entry, so paragraphs without an entry travel
    // along. If the next entry shares the paragraph, the block ends right before its tag and gets
    // a line break added below.
    if (next >= 0) {
        const int32_t nextParagraph = ParagraphStart(F, next);
        blockEnd = (nextParagraph <= E ? next : nextParagraph) - 1;
    }

    int32_t predecessor = -1, stop = -1;
    TAppEintrag o;
    for (int32_t p = F.Search(0, "{W"); p >= 0; p = F.Search(p + 2, "{W")) {
        if (!F.ReadEintrag(p, o, nullptr))
            continue;
        // Entries are ordered by W1, then W2, and the moved one goes before its equals. For 12-14
        // among 10, 12-13, 12-14 and 15, the loop passes 10 and 12-13 and stops at the existing
        // 12-14.
        if (p != E && (o.W1 > e.W1 || (o.W1 == e.W1 && o.W2 >= e.W2))) {
            stop = p;
            break;
        }
        predecessor = p;
    }
    // The last entry passed before the stop is the moved one itself, so it already stands in its
    // sorted place.
    if (predecessor == E)
        return true;

    const int32_t insertAt = stop >= 0 ? ParagraphStart(F, stop) : ContentEnd(F);
    QByteArray block = F.GetAnsiString(blockStart, blockEnd);
    if (!block.endsWith("\r\n"))
        block += "\r\n";
    TWindowUpdateHold hold(F);
    TSchrift none;
    none.Undefine();
    // The change at the higher position comes first, so that the lower position is still valid for
    // the second one: delete then insert when moving up, insert then delete when moving down.
    if (insertAt < blockStart) {
        F.DeleteText(blockStart, blockEnd, 1);
        ExInsAt(insertAt, insertAt, block, none, false);
        MoveCaretTo(insertAt);
    } else {
        ExInsAt(insertAt, insertAt, block, none, false);
        MoveCaretTo(insertAt);
        F.DeleteText(blockStart, blockEnd, 1);
    }
    SetCaretToActPos(true, false);
    Update1(-1);
    CaretShow();
    return true;
}

void TAppNotWnd::ShiftReferences(int32_t Diff)
{
    TDCFile& F = Part();
    TBusyCursor busy;
    int32_t N = 0, M = 0;
    CaretMarkToNM(N, M);
    {
        TWindowUpdateHold hold(F);
        if (M >= 0 && M < N)
            std::swap(N, M);
        // The tags that start from N on and, with a selection, before M.
        const int32_t lastStart = M >= 0 ? M - 1 : F.PosLast() - 6;
        // Goes from back to front, because a shifted number can change its length, as from 99 to
        // 100, and would displace the tags behind it but not those still to come.
        for (int32_t p = F.SearchBack(lastStart + 1, "{W"); p >= N && p >= 0;
             p = p >= 1 ? F.SearchBack(p, "{W") : -1)
            AppNot().ShiftEintrag(p, Diff);
    }
    Update1(-1);
}
