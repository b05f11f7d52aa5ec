/*
 * Works out a range of text positions or a target place and applies it to a window. The two
 * selecting functions return without touching the selection when the range would be empty. Going
 * to a location asks the installed dialog, searches the main text and moves the document's windows
 * through Synchronize, so it needs a document whose format has a main text.
 */
#include "editor/markup/SelectionCommands.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/markup/TMarkupDialogs.h"
#include "editor/popups/MessageBoxes.h"
#include "editor/window/TDChild.h"
#include "editor/window/TDChildCommandOps.h"
#include "platform/TUserInteraction.h"

namespace SelectionCommands {

namespace {

constexpr int32_t NotFoundText = 238, NotFoundCaption = 237;

}  // namespace

// The part's last section ends at its closing markup: its end then steps
// back onto the last visible character.
void SelectSection(TDChild& W)
{
    TDCFile& F = W.Part();
    const int32_t caret = W.GetPosCaret();
    int32_t end = F.Pos2LeftPos(F.ThisAbschnitt(caret));
    if (end > W.PosLast() - 5)
        end = F.Left(end);
    const int32_t begin = F.AbschnittBeginn(caret);
    if (end == begin)
        return;
    // The old mark goes before the caret moves; the new one is set at the section start once the
    // caret stands at the end.
    W.SetMarkPos(-1);
    W.GetCaret().EndMark();
    W.SetCaretActPos(end);
    W.CaretMoved(false);
    W.CaretRightVisible();
    W.SetCaretToActPos(false, false);
    W.SetMarkPos(begin);
    W.SetMarkToActPos();
    W.GetCaret().Refresh();
}

void SelectAll(TDChild& W)
{
    const int32_t last = W.LastCaretPos();
    if (W.PosFirst() == last)
        return;
    W.SetCaretMark(W.PosFirst(), last);
}

void GotoLocation(TDChild& W)
{
    TDatei* D = W.Document();
    if (D == nullptr || !D->Format || D->Format->TxtFile == nullptr)
        return;
    QString caption;
    int32_t line = 0;
    if (!TMarkupDialogs::Current().LocationDialog(caption, line))
        return;
    TTxtFile& T = *D->Format->TxtFile;
    // The search starts at the caret when this window shows the main text itself. In another part
    // the caret position means nothing there, so it starts at 1.
    const int32_t caret = &T == &W.Part() ? W.GetPosCaret() : 1;
    const int32_t found = T.FindLocation(caret, caption, line);
    if (found < 0) {
        ResMessageBoxWnd(nullptr, NotFoundText, NotFoundCaption, MsgBox::Ok | MsgBox::IconInformation);
        return;
    }
    const int32_t word = T.Pos2Wort(found);
    // Called before Synchronize, while this window still stands at the place being left.
    TDChildCommandOps::Current().LocationAdd(W);
    D->Synchronize(nullptr, word, false, word);
}

}  // namespace SelectionCommands
