/*
 * Connects the hyphenation dialog to a document window. FindNext lets the window search and fills
 * St with the word's limits; the caret methods then move the window's own caret between St.ActPos
 * and WordEnd, and InsertHyphen puts the mark there. nUndo counts those marks so that undo never
 * reaches past the dialog's own insertions. FW becomes null when the window closes, so methods
 * test it before use.
 */
#include "dialogs/hyphenation/TChildHyphDlg.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "editor/textops/InteractiveHyphenation.h"
#include "editor/window/TCaret.h"
#include "editor/window/TDChild.h"
#include "layout/hyphenation/THyphenation.h"

#include <cstdlib>
#include <stdexcept>

TChildHyphDlg::TChildHyphDlg(TDChild& W) : THyphenationDlg(&W), FW(&W)
{
    ForceCaret(true);
}

TChildHyphDlg::~TChildHyphDlg()
{
    ForceCaret(false);
}

void TChildHyphDlg::done(int r)
{
    // The caret is released here and again in the destructor, which also covers a dialog destroyed
    // without being closed.
    ForceCaret(false);
    THyphenationDlg::done(r);
}

// The window's caret blinks as the active one although the focus is here.
void TChildHyphDlg::ForceCaret(bool On)
{
    if (FW == nullptr || FW->File() == nullptr)
        return;
    FW->GetCaret().SetForce(On);
    FW->CaretShow();
}

TDateiFormat& TChildHyphDlg::GetFormat()
{
    TDatei* D = FW != nullptr ? FW->Document() : nullptr;
    if (D == nullptr || D->Format == nullptr)
        throw std::runtime_error("the window has no document format");
    return *D->Format;
}

void TChildHyphDlg::InsertHyphen(const QByteArray& H)
{
    if (FW == nullptr || FW->File() == nullptr)
        return;
    InteractiveHyphenation::Perform(*FW, H);
    ++nUndo;
}

bool TChildHyphDlg::FindNext()
{
    return FW != nullptr && InteractiveHyphenation::Next(*FW, St);
}

int32_t TChildHyphDlg::WordEnd() const
{
    // The sign of MaxUmbruch only tells whether the line can break, so it is dropped here: 18 and
    // -18 both give 18.
    return std::abs(St.MaxUmbruch);
}

void TChildHyphDlg::MoveCaret(int32_t A)
{
    // FW is not tested here; callers must have done so.
    FW->SetCaretActPos(A);
    FW->CaretMoved(true);
    FW->CaretShow();
}

void TChildHyphDlg::CaretLeft()
{
    if (FW == nullptr || FW->File() == nullptr)
        return;
    // The step is made first and taken back if it went too far, so the window decides what one
    // visible step is.
    FW->CaretLeftVisible();
    // A line that can break keeps its first character on it.
    if (FW->GetPosCaret() <= St.ActPos && St.MaxUmbruch >= 0)
        FW->CaretRightVisible();
    FW->CaretMoved(true);
    FW->CaretShow();
}

void TChildHyphDlg::CaretRight()
{
    if (FW == nullptr || FW->File() == nullptr)
        return;
    FW->CaretRightVisible();
    // With a word end of 18, a step to 19 is undone, while 18 itself is allowed.
    if (FW->GetPosCaret() > WordEnd())
        FW->CaretLeftVisible();
    FW->CaretMoved(true);
    FW->CaretShow();
}

void TChildHyphDlg::PrevHyphenationPos()
{
    if (FW == nullptr || FW->File() == nullptr)
        return;
    TDCFile& F = FW->Part();
    TTextFlags flags = FW->TextFlagAtCaret();
    int32_t a = FW->GetPosCaret();
    do {
        const int32_t left = F.Left(a, &flags);
        // Left returning no smaller position means the text start; without this test the loop
        // would not end.
        if (left >= a)
            break;
        a = left;
    } while (a > St.ActPos && !Hyphenation().IsHyphenationPos(F, a));
    if (a > St.ActPos && Hyphenation().IsHyphenationPos(F, a))
        MoveCaret(a);
}

void TChildHyphDlg::NextHyphenationPos()
{
    if (FW == nullptr || FW->File() == nullptr)
        return;
    TDCFile& F = FW->Part();
    TTextFlags flags = FW->TextFlagAtCaret();
    const int32_t end = WordEnd();
    int32_t a = FW->GetPosCaret();
    do {
        const int32_t right = F.Right(a, &flags);
        if (right <= a)
            break;
        a = right;
    } while (a < end && !Hyphenation().IsHyphenationPos(F, a));
    // The loop also stops at or beyond the word end, so the position reached is tested again
    // before the caret moves.
    if (a <= end && Hyphenation().IsHyphenationPos(F, a))
        MoveCaret(a);
}

void TChildHyphDlg::UndoHyphen()
{
    if (!CanUndo() || FW == nullptr)
        return;
    FW->PerformCommand(UndoCommand, 0);
    // Two words back, the new search meets the word whose mark was just removed.
    FW->WordLeft();
    FW->WordLeft();
    --nUndo;
    BNextClick();
}
