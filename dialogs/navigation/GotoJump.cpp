/*
 * Moves a document's windows to a main-text position, doing nothing without a main text or for a
 * negative position.
 */
#include "dialogs/navigation/GotoJump.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/window/TDChild.h"

void GotoJump(TDatei& D, TDChild* From, int32_t Pos)
{
    if (!D.Format || D.Format->TxtFile == nullptr || Pos < 0)
        return;
    // Stored before synchronizing, which may already move the asking window.
    if (From != nullptr)
        From->HistoryStorePos();
    TTxtFile& T = *D.Format->TxtFile;
    const int32_t word = T.Pos2Wort(Pos);
    D.Synchronize(nullptr, word, false, word);
    if (auto* text = dynamic_cast<TDChild*>(T.Wnd))
        text->SetCaretMark(Pos, -1);
}
